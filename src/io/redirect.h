// Output and input redirections, special file names, closing and command pipes.
#ifndef YAWK_IO_REDIRECT_H
#define YAWK_IO_REDIRECT_H

#include <cstdio>

struct node;
struct redir;

// The redir for a redirection node, opened on first use.
redir *redirect(node *tree, int *error);

// Open name with mode "r", "w" or "a"; the special /dev/ names when not strict.
int open_name(const char *name, const char *mode);

void close_oldest_file();
node *builtin_close(node *args);
int redir_close(redir *r);
int flush_all_output();
int close_all_redirs();

// The stream of an output redirection (null when it could not be opened).
FILE *redir_stream(redir *r);

FILE *pipe_open(const char *command, const char *mode);
int pipe_close(FILE *stream);

#endif
