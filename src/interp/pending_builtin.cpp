// Placeholders for the built-in routines the interpreter calls, until they exist.
#include "builtin/builtin.h"
#include "value/diag.h"

__attribute__((weak)) void printf_statement(node *) { fatal_error("printf is not built yet"); }
__attribute__((weak)) node *do_sub(node *) { fatal_error("sub is not built yet"); }
__attribute__((weak)) node *match_builtin(node *) { fatal_error("match is not built yet"); }
