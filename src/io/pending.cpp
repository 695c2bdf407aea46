// Placeholders for the input and redirection entry points until they exist.
#include "io/fields.h"
#include "io/input.h"
#include "io/redirect.h"

__attribute__((weak)) void init_fields() {}
__attribute__((weak)) void process_input() {}
__attribute__((weak)) int close_all_redirs() { return 0; }
