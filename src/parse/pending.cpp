// Placeholders for the parser entry points until the grammar exists.
#include "parse/parse.h"
#include "value/diag.h"

node *begin_rules = nullptr;
node *main_rules = nullptr;
node *end_rules = nullptr;
int syntax_error_count = 0;
size_t program_line = 0;

int parse_program() { fatal_error("the parser is not built yet"); }
