// Routines the input, redirection and pipe files share among themselves.
#ifndef YAWK_IO_IO_INTERNAL_H
#define YAWK_IO_IO_INTERNAL_H

#include <string>

// After fd was closed: a standard descriptor (0 to 2) is pointed at /dev/null
// so that no file opened later takes its number and receives what was meant
// for it.  Other descriptors are left alone.
void plug_standard_fd(int fd);

// Flush standard output, standard error and every output redirection without
// reporting (a failure stays in the stream and shows when it is closed): what
// the program wrote comes before what a command writes.
void flush_before_command();

// Run a command with its standard output on a new unnamed temporary file;
// returns a descriptor reading that output from its start, or -1 when no
// temporary file could be made (errno tells why; a warning names the command
// unless descriptors ran short).  Output the command could not write for lack
// of room is warned about, and the run fails.
int pipe_open_input(const char *command);

#endif
