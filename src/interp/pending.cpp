// Placeholders for the interpreter entry points until the interpreter exists.
#include "interp/interp.h"
#include "main/globals.h"
#include "value/node.h"
#include "value/value.h"

__attribute__((weak)) long field_assigned = -1;

// a bare FS holder so that -F can be stored before the interpreter exists
static node fs_holder;

__attribute__((weak)) void init_special_vars() {
  fs_holder.kind = N_variable;
  fs_holder.held_value = null_string_node;
  FS_var = &fs_holder;
}

__attribute__((weak)) node **get_lvalue(node *tree, bool) {
  pending_release = tree->held_value;
  return &tree->held_value;
}

__attribute__((weak)) void init_argv(int, int, char **, const char *) {}
__attribute__((weak)) int exec_stmt(node *) { return 1; }
