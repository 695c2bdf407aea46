// Placeholders for the parser entry points until the grammar exists.
#include "parse/parse.h"
#include "value/diag.h"

__attribute__((weak)) node *begin_rules = nullptr;
__attribute__((weak)) node *main_rules = nullptr;
__attribute__((weak)) node *end_rules = nullptr;
__attribute__((weak)) int syntax_error_count = 0;
__attribute__((weak)) size_t program_line = 0;

__attribute__((weak)) int parse_program() { fatal_error("the parser is not built yet"); }
