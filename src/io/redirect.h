// Output and input redirections, special file names, closing and command pipes.
#ifndef YAWK_IO_REDIRECT_H
#define YAWK_IO_REDIRECT_H

#include <cstddef>
#include <cstdio>

struct node;
struct value;
struct redir;
struct inbuf;

// redirection kinds
enum : unsigned {
  RF_FILE = 1,
  RF_PIPE = 2,
  RF_READ = 4,
  RF_WRITE = 8,
  RF_APPEND = 16,
};

// The redir for a redirection of kind (N_out_file, N_out_append,
// N_out_command, N_in_command, N_in_file) to the target name[0..len), opened
// on first use and kept open.  A redirection is identified by its kind and
// target text, except that ">" and ">>" on one name are one redirection, kept
// in the mode it was opened with; "getline < \"-\"" reads standard input.
// When the target cannot be opened *error is set to 1: for
// ">" and ">>" that is fatal "can't redirect %s `%s'\n"; the other kinds return
// the record without stream or input (tried again at the next use).  Runs out
// of descriptors by closing the oldest output file (close_oldest_file).
redir *redirect(int kind, const char *name, size_t len, int *error);

// The stream of an output redirection (null when it could not be opened).
FILE *redir_stream(redir *r);

// A redirection as found by redirect, to be looked up again after evaluating
// more of the statement: that evaluation may close it (close(), or a
// descriptor freed for another redirection).
struct redir_token {
  redir *r;
  unsigned long serial;
  unsigned long closings;
};
redir_token redir_token_of(redir *r);

// The stream of t's output redirection now: reopened (position kept) when it
// was closed to free a descriptor; null when the redirection was closed or
// never opened.  Costs nothing while no redirection was closed.
FILE *redir_stream_now(redir_token &t);

// The input of t's getline redirection now; null when it was closed.
inbuf *redir_input_now(redir_token &t);

// The input of a getline redirection (null when it could not be opened).
inbuf *redir_input(redir *r);

// Open name with mode "r", "w" (create, truncate) or "a" (create, append),
// permission 0666 before the umask.  As the dialect says, "/dev/stdin",
// "/dev/stdout", "/dev/stderr" and "/dev/fd/N" give descriptors 0, 1, 2 and N
// (-1 when N is no number or no open descriptor).  Returns a descriptor or -1.
int open_name(const char *name, const char *mode);

// A stream with mode on descriptor fd; null when fd is -1 or no stream can be
// made (the descriptor is then closed, errno kept).
FILE *stream_on(int fd, const char *mode);

// True when open_name would take name as one of the special names.
bool is_special_name(const char *name);

// Free one descriptor by closing the oldest output-file redirection, its
// position kept for reopening; fatal "too many pipes or input files open" when
// there is none.
void close_oldest_file();

// close(target): closes the newest redirection with that target, whatever its
// kind; a temporary number, its status (0 when there was none).
value builtin_close(node *args);

// Close r (a command output runs its command now), report a failure with the
// warning "%s close of \"%s\" failed (%s).", unlink and free it; its status.
int redir_close(redir *r);

// Flush standard output, standard error and every output redirection; the
// number of failures, each reported as a warning.
int flush_all_output();

// Flush every output redirection (file or command) whose target is
// name[0..len): 1 when there was one and all went well, 0 when there was none,
// -1 when a flush failed (reported as a warning).  A command's output is
// still collected until it is closed: only its temporary file is written.
int flush_output_named(const char *name, size_t len);

// Close every redirection (after END); the number of failed closes.
int close_all_redirs();

// Stand-in for a pipe to a command: the stream collects the command's input
// in an unnamed temporary file; the command gets it when the stream is closed
// with pipe_close.  Null when no temporary file can be made.
FILE *pipe_open(const char *command);

// Close a stream of pipe_open: the command runs now, reading the collected
// text, and the status in system()'s encoding is returned; -1 (errno set) when
// a write to the temporary file failed, and the command then does not run;
// -1 for another stream.
int pipe_close(FILE *stream);

// Run line with the command processor as system() does, with its standard
// input on in_fd and its standard output on out_fd (-1: inherited); the status
// in system()'s encoding.
int run_command_line(const char *line, int in_fd, int out_fd);

// When set, takes the place of the command processor for every command
// (fuzzing runs nothing); returns the status.
extern int (*command_runner_hook)(const char *line);

// Failures already reported that must still make the run end with status 1.
extern int deferred_failures;

// Set at start when the caller left standard output closed.
extern bool stdout_closed_by_caller;

// A write to standard output failed with error e: when the caller closed it,
// "standard output is closed" is said once, later output is dropped and the
// run fails at its end; otherwise a fatal "error writing standard output (%s)".
void standard_output_failed(int e);

#endif
