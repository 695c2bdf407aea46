// Command pipes as real pipes: the command runs beside the program, started at its first use.
#ifndef YAWK_IO_COMMAND_PIPES_H
#define YAWK_IO_COMMAND_PIPES_H

#include <cstdio>

// Start "/bin/sh -c command" after flushing what the program wrote, joined by
// a pipe: to_command set, our descriptor writes to its standard input, else it
// reads its standard output.  The descriptor, or -1 (errno set).
int command_pipe_start(const char *command, bool to_command);

// A stream writing to a new command (command_pipe_start), or null.
FILE *command_pipe_open(const char *command);

// After our end of a started command's pipe (fd) is closed: wait for the
// command and return its status decoded, the exit code or 256 + the number of
// the signal that ended it; -1 when fd has no command.
int command_pipe_wait(int fd);

#endif
