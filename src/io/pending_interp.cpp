// Stand-ins for the interpreter routines the input code calls, until they exist.
#include "interp/interp.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

__attribute__((weak)) node *tree_eval(node *) { fatal_error("the evaluator is not built yet"); }
__attribute__((weak)) int run_main_rules() { return 1; }

__attribute__((weak)) const char *current_fs_chars() {
  node *fs = string_of(FS_var->held_value);
  return fs->string_length != 0 ? fs->string : nullptr;
}
