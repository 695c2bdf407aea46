// The interpreter's entry points: statements, expressions, lvalues, calls and special variables.
#ifndef YAWK_INTERP_INTERP_H
#define YAWK_INTERP_INTERP_H

#include <cstddef>

struct node;

// Run a statement tree or rule list (null does nothing).  Returns 1 normally,
// 0 when a rule list it ran was ended by exit.
int exec_stmt(node *tree);

// Run main_rules once for the current record.  Returns 0 when exit ran.
int run_main_rules();

// The value of an expression node; a temporary must be release_temp'd by the caller.
node *tree_eval(node *tree);

// The truth of a tree (null is true: an absent condition); 1 or 0.
int truth_of(node *tree);

// Compare two values by the numeric-string rules; negative, zero or positive.
int compare_values(node *a, node *b);

// The address of the value slot a target names, or null for a non-target.
// The old value is left in pending_release.
node **get_lvalue(node *tree, bool assign);

// the field number of the last field target resolved, -1 when none
extern long field_assigned;

// Call the user function named by name_node with the argument list; returns a temporary.
node *func_call(node *name_node, node *args);

// The N_variable of name, installing one with value when missing.
node *install_var(const char *name, node *value);

// Install the special variables and fill ENVIRON.
void init_special_vars();

// Install and fill ARGV and ARGC from argv[first..argc).
void init_argv(int first, int argc, char **argv, const char *name);

// The characters of FS's current string, or null when it is empty.
const char *current_fs_chars();

#endif
