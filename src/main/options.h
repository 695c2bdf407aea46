// The command-line option scanner, with operand permutation.
#ifndef YAWK_MAIN_OPTIONS_H
#define YAWK_MAIN_OPTIONS_H

// index of the next argument word; after -1, the index of the first operand
extern int optind_;
// the argument of the option just returned, or null
extern char *optarg_;
// when non-zero the scanner writes its own messages
extern int opterr_;

// returned for a word "--name" (not "--" alone); optarg_ is then the name
constexpr int LONG_OPTION = 0x100;

// The next option letter of argv; '?' for an unrecognized letter or a missing
// argument; LONG_OPTION for a long option; -1 when the options are exhausted.
// In options, a letter followed by ':' takes an argument; followed by '=' it
// takes one only when that is an assignment word (the rest of the option's
// word, or else the next word), optarg_ staying null otherwise.  Operands met
// on the way are moved behind the options unless _POSIX_OPTION_ORDER is set.
int scan_option(int argc, char **argv, const char *options);

// True when word starts with a name (a letter or "_", then letters, digits and
// "_") directly followed by "=".
bool is_assignment_word(const char *word);

#endif
