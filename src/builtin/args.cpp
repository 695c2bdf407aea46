// Argument helpers of the built-in routines: evaluating and securing their arguments.
#include <cstdlib>
#include <cstring>

#include "builtin/builtin.h"
#include "interp/interp.h"
#include "io/fields.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/text.h"
#include "value/value.h"

// the record, rebuilt first when a field was assigned
static operand record_value() {
  if (record_text_current) return operand(field_table[0]);
  return operand(*field_slot(0, false));
}

// keep an earlier argument alive across the evaluation of a later one
static void guard(operand &slot, node *earlier_expr, node *later_expr) {
  // An absent expression yields null_string_node and a value node yields itself, so neither is
  // copied; other results are secured only when the later expression may do more than read.
  if (earlier_expr != nullptr && earlier_expr->kind != N_value && !reads_only(later_expr)) slot.secure();
}

void fetch_arg1(node *list, operand &a) {
  a = list == nullptr ? record_value() : operand_value(list->left);
}

void fetch_args2(node *list, operand &a, operand &b) {
  if (list == nullptr) {
    a = record_value();
    return;
  }
  a = operand_value(list->left);
  node *second = list->right;
  if (second == nullptr) return;
  guard(a, list->left, second->left);
  b = operand_value(second->left);
}

int fetch_args3(node *list, operand &a, operand &b, operand &c) {
  if (list == nullptr) {
    a = record_value();
    return 0;
  }
  a = operand_value(list->left);
  node *second = list->right;
  if (second == nullptr) return 1;
  guard(a, list->left, second->left);
  b = operand_value(second->left);
  node *third = second->right;
  if (third == nullptr) return 2;
  // The check on a is repeated because the first one looked only at the second argument: in
  // substr($0, 1, f()) the constant 1 leaves a unsecured, yet f may assign $0.
  guard(a, list->left, third->left);
  guard(b, second->left, third->left);
  c = operand_value(third->left);
  return 3;
}

int fetch_split_args(node *list, operand &a, node **b, operand &c) {
  if (list == nullptr) {
    a = record_value();
    return 0;
  }
  a = operand_value(list->left);
  node *second = list->right;
  // With a result of 0 or 1, *b has not been written, so callers must check the count before
  // reading it.
  if (second == nullptr) return 1;
  *b = second->left;
  node *third = second->right;
  if (third == nullptr) return 2;
  // Evaluating a bare regex constant would match it against $0 and yield 0 or 1, so the node
  // itself is passed on.
  if (third->left != nullptr && third->left->kind == N_regex_const) {
    c = operand(third->left);
    return 3;
  }
  // Only a needs securing here, since the second argument has not been evaluated.
  guard(a, list->left, third->left);
  c = operand_value(third->left);
  return 3;
}
