// The interpreter's entry points: statements, expressions, lvalues, calls and special variables.
#ifndef YAWK_INTERP_INTERP_H
#define YAWK_INTERP_INTERP_H

#include <cstddef>
#include <cstdint>

#include "value/node.h"
#include "value/operand.h"

// Run a statement tree or rule list (null does nothing).  Returns 1 normally,
// 0 when a rule list it ran was ended by exit.
int exec_stmt(node *tree);

// Run main_rules once for the current record.  Returns 0 when exit ran.
int run_main_rules();

// The value of an expression node (not null): a temporary the operand owns,
// or a value of a variable, field, element or the tree, valid only until the
// next store or record change.  Operands are evaluated left before right.
handed tree_eval(node *tree);

// The value of an operand: null is null_string_node, a value node is itself,
// anything else goes through tree_eval.
inline operand operand_value(node *expr) {
  if (expr == nullptr) return operand();
  return expr->kind == N_value ? operand(expr) : operand(tree_eval(expr));
}

// True when evaluating t stores nothing and releases no value held elsewhere
// (constants, plain variables and parameters, regex constants, fields other
// than $0 by constant number, elements by plain subscripts), so that a value
// taken from an earlier operand needs no hold while t is evaluated.  The one
// rule for that question.
bool reads_only(const node *t);

// The truth of a tree (null is true: an absent condition); 1 or 0.
int truth_of(node *tree);

// Compare two values by the numeric-string rules; negative, zero or positive.
int compare_values(node *a, node *b);

// The cell of the holder a target names (a variable, parameter, field or
// element; created when missing), or null for a non-target.  With field not
// null, *field gets the field number of a field target, -1 for any other.
// The cell still holds the old value: a store writes into it (put_value,
// store_number).  NF while -1 splits the record first; a field number below
// 0 is fatal "attempt to access field %ld"; a function's name is fatal "`%s'
// is a function, assignment is not allowed".
node *get_lvalue(node *tree, bool assign, long *field = nullptr);

// The holder (N_variable or N_array_variable) that a parameter stands for in
// the current call.
node *param_holder(node *param);

// Call the user function named by name_node (looked up now; fatal "function
// `%s' not defined") with the argument list: scalars by value, arrays by
// reference, surplus arguments warned about and not evaluated.  An untyped
// variable or parameter passed in becomes an array when the call made one of
// it, also when the call is left by next or exit.  Returns a temporary, or
// null_string_node when the body ends without return.
operand func_call(node *name_node, node *args);

// The redirection of a statement or getline (an N_out_file, N_out_append,
// N_out_command, N_in_command or N_in_file node): its target evaluated, then
// redirect.
struct redir;
redir *open_redirection(node *redirection, int *error);

// The N_variable of name, installing one with value when missing.
node *install_var(const char *name, node *value);

// True when var is the holder of one of the scalar special variables (FS, NF,
// RS, NR, FNR, FILENAME, OFS, ORS, OFMT, RLENGTH, RSTART, SUBSEP, IGNORECASE).
bool is_special_var(const node *var);

// Install the special variables and fill ENVIRON.
void init_special_vars();

// Install and fill ARGV and ARGC from argv[first..argc).
void init_argv(int first, int argc, char **argv, const char *name);

// The characters of FS's current string, or null when it is empty.
const char *current_fs_chars();

// A store into $0 has put a new value into slot 0: split the record again from it.
void resplit_record();

// Transfers and limits.  next and exit inside a user function called from an
// expression leave the call by a C++ exception of type rule_transfer, caught
// by the rule runner; code between (built-ins evaluating arguments) must let
// it pass.  Everything else travels as a status code through the statement walk.
struct rule_transfer {
  int code;  // 1 next, 2 exit
};

// Fatal "function call or expression nesting too deep" when the evaluation
// has used up its stack budget; init_special_vars fixes the budget from the
// running thread's stack (256 MiB at most, and never the last eighth).
extern uintptr_t stack_floor;
[[noreturn]] void nesting_too_deep();
inline void check_stack_depth() {
  if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < stack_floor) nesting_too_deep();
}

#endif
