// Placeholders for the regex routines that start-up calls before the engine exists.
#include "regex/regex.h"

__attribute__((weak)) void rx_set_syntax(int) {}
