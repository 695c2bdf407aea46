// Lvalues: resolving a target to the slot that holds its value, and the field-0 re-split after a store.
#include <climits>
#include <cmath>

#include "array/array.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "io/csv.h"
#include "io/fields.h"
#include "main/dialect.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

long field_number(node *expr) {
  return field_index(number_of(operand_value(expr).get()));
}

// The bounds lie just inside the range of a 64-bit long, so the cast sees only values it can hold:
// 3.9 gives field 3. NaN fails both comparisons, becomes LONG_MIN and ends in the fatal error.
long field_index(double x) {
  long n;
  if (x >= 9.2e18)
    n = LONG_MAX;
  else if (x > -9.2e18)
    n = static_cast<long>(x);  // toward zero: -0.5 is field 0
  else
    n = LONG_MIN;  // also NaN
  if (n < 0 || static_cast<size_t>(n) >= FIELD_LIMIT_ALL) fatal_error("attempt to access field %ld", n);
  return n;
}

node *get_lvalue(node *t, bool assign, long *field) {
  if (field != nullptr) *field = -1;
  switch (t->kind) {
    case N_variable:
    case N_array_variable:
      // Split before the cell is handed out: a caller that reads the old value first, as for NF +=
      // 1, then finds a count and not -1.
      if (t == NF_var && number_of(t->held_value) == -1) field_slot(FIELD_LIMIT_ALL, assign);
      if (t == NF_var && assign && rules.nf_rebuilds_record) fields_follow_nf();
      if (csv_mode && (t == FS_var || t == RS_var)) csv_separator_assigned(t == FS_var);
      return t->held_value;
    case N_param:
      return param_holder(t)->held_value;
    case N_field_ref: {
      // The subscript is evaluated once, here; *field passes the number on, so the caller need not
      // run something like $(i++) again.
      long n = field_number(t->left);
      node *cell = assign ? field_cell(static_cast<size_t>(n)) : *field_slot(static_cast<size_t>(n), false);
      if (field != nullptr) *field = n;
      return cell;
    }
    case N_element_ref: {
      return assoc_lookup(t->left, operand(concat_exp(t->right)).get());
    }
    case N_function_def:
      fatal_error("`%s' is a function, assignment is not allowed", t->var_name);
    default:
      return nullptr;
  }
}

void resplit_record() {
  // A number stored into $0 has to get its string form before there are characters to split.
  node *record = string_of(field_table[0]);
  install_record(record->string, record->string_length);
}
