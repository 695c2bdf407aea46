// The command-line option scanner, with operand permutation.
#ifndef YAWK_MAIN_OPTIONS_H
#define YAWK_MAIN_OPTIONS_H

// index of the next argument word; after -1, the index of the first operand
extern int optind_;
// the argument of the option just returned, or null
extern char *optarg_;
// when non-zero the scanner writes its own messages
extern int opterr_;

// The next option letter of argv; '?' for an unrecognized letter or a missing
// argument; -1 when the options are exhausted.  Operands met on the way are
// moved behind the options unless _POSIX_OPTION_ORDER is set.
int scan_option(int argc, char **argv, const char *options);

#endif
