// Placeholders for the input and redirection entry points until they exist.
#include "io/fields.h"
#include "io/input.h"
#include "io/redirect.h"

void init_fields() {}
void process_input() {}
int close_all_redirs() { return 0; }
