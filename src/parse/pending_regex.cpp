// Placeholder for the regex front end the parser compiles literals with, until it exists.
#include "regex/regex.h"

__attribute__((weak)) rx_pattern *regex_from_text(const char *, size_t, bool) { return nullptr; }
