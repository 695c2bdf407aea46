// Placeholders for the interpreter routines the built-ins call, until the interpreter exists.
#include "interp/interp.h"
#include "value/diag.h"
#include "value/node.h"

__attribute__((weak)) node *tree_eval(node *) { fatal_error("the evaluator is not built yet"); }
__attribute__((weak)) const char *current_fs_chars() { return " "; }
