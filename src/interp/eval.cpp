// The expression evaluator: tree_eval for every kind, truth values and comparison.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "main/dialect.h"
#include "array/array.h"
#include "builtin/builtin.h"
#include "interp/code.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "io/fields.h"
#include "io/input.h"
#include "main/globals.h"
#include "regex/regex.h"
#include "value/compare.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/text.h"
#include "value/value.h"

/*
** Values that belong to somebody else (a variable's value, a field) are handed
** out without a copy.  When such a value must survive the evaluation of a
** later operand that might replace it (x (x = 1), $0 (getline)), its operand
** holds it first (hold, or secure for the built-ins).
** reads_only is the one rule that says which later operands need no hold; the
** evaluator, the compiler and the built-ins all ask it.
*/

static bool plain_leaf(const node *t) {
  return t == nullptr || t->kind == N_value || t->kind == N_variable ||
         t->kind == N_array_variable || t->kind == N_param;
}

bool reads_only(const node *t) {
  if (plain_leaf(t)) return true;
  // matching a regex constant against $0 reads the record; it stores nothing
  if (t->kind == N_regex_const) return true;
  if (t->kind == N_field_ref) {
    // reading $0 after a field store rebuilds it and releases the old record
    const node *n = t->left;
    return n->kind == N_value && (n->flags & F_NUMBER) && n->number >= 1;
  }
  if (t->kind == N_element_ref) {
    const node *s = t->right;
    if (s->kind != N_expr_chain) return plain_leaf(s);
    for (; s != nullptr; s = s->right)
      if (!plain_leaf(s->left)) return false;
    return true;
  }
  return false;
}

static double remainder_of(double a, double b) {
  double q = std::trunc(a / b);
  if (q >= -2147483648.0 && q <= 2147483647.0) return a - b * static_cast<double>(static_cast<int32_t>(q));
  return std::fmod(a, b);
}

double arithmetic(int kind, double a, double b) {
  switch (kind) {
    case N_multiply:
    case N_store_multiply: return a * b;
    case N_divide:
    case N_store_divide:
      if (b == 0 && rules.zero_divide_fatal) fatal_error("division by zero");
      return b == 0 ? 0 : a / b;
    case N_remainder:
    case N_store_remainder:
      if (b == 0 && rules.zero_divide_fatal) fatal_error("division by zero");
      return b == 0 ? 0 : remainder_of(a, b);
    case N_add:
    case N_store_add: return a + b;
    case N_subtract:
    case N_store_subtract: return a - b;
    case N_power:
    case N_store_power: return std::pow(a, b);
    default: fatal_error("illegal type (%d) in tree_eval", kind);
  }
}

int compare_values(node *a, node *b) {
  if (same_value(a, b)) return 0;
  if (rules.strnums) return compare_by_class(a, b);
  bool numeric;
  if (number_current(a)) {
    numeric = number_current(b) || is_numeric_string(b->string);
    if (numeric) {
      if (!(b->flags & F_NUMBER)) to_number(b);
    } else {
      string_of(a);
    }
  } else if (number_current(b)) {
    numeric = is_numeric_string(a->string);
    if (numeric)
      to_number(a);
    else
      string_of(b);
  } else {
    numeric = is_numeric_string(a->string) && is_numeric_string(b->string);
    if (numeric) {
      to_number(a);
      to_number(b);
    }
  }
  if (numeric) {
    double d = a->number - b->number;
    return d == 0 ? 0 : d > 0 ? 1 : -1;
  }
  size_t la = a->string_length, lb = b->string_length;
  if (la == 0) return lb == 0 ? 0 : -1;
  if (lb == 0) return 1;
  int c = memcmp(a->string, b->string, la < lb ? la : lb);
  if (c != 0) return c < 0 ? -1 : 1;
  return la == lb ? 0 : la < lb ? -1 : 1;
}

bool comparison_holds(int kind, int c) {
  switch (kind) {
    case N_cmp_eq: return c == 0;
    case N_cmp_ne: return c != 0;
    case N_cmp_lt: return c < 0;
    case N_cmp_gt: return c > 0;
    case N_cmp_le: return c <= 0;
    default: return c >= 0;
  }
}

// the result of a comparison node, without making a value for it
static bool compare_node(node *t) {
  operand l = operand_value(t->left);
  if (!reads_only(t->right)) l.hold();
  operand r = operand_value(t->right);
  return comparison_holds(t->kind, compare_values(l.get(), r.get()));
}

operand concatenate(operand l, operand r) {
  string_of(l.get());
  string_of(r.get());
  size_t n = l->string_length + r->string_length;
  if (l.owned() && l.get() != r.get() && (l->flags & F_STRING) && !text_shared(l->string)) {
    // a temporary of our own grows in place: long chains stay linear
    l->string = text_resize(l->string, n + 1, "tree_eval");
    memcpy(l->string + l->string_length, r->string, r->string_length);
    l->string[n] = '\0';
    l->string_length = n;
    l->flags = F_TEMPORARY | F_STRING;
    return l;
  }
  node *c = newnode(N_value);
  c->string = text_alloc(n + 1, "tree_eval");
  memcpy(c->string, l->string, l->string_length);
  memcpy(c->string + l->string_length, r->string, r->string_length);
  c->string[n] = '\0';
  c->string_length = n;
  c->number = 0;
  c->flags = F_TEMPORARY | F_STRING;
  return operand(c);
}

static operand binary(node *t) {
  operand l = operand_value(t->left);
  // the string form is cached in the left value itself, held or not
  if (t->kind == N_concatenate) string_of(l.get());
  if (!reads_only(t->right)) l.hold();
  operand r = operand_value(t->right);
  if (t->kind == N_concatenate) return concatenate(std::move(l), std::move(r));
  if (t->kind >= N_cmp_eq && t->kind <= N_cmp_ge)
    return temp_number(comparison_holds(t->kind, compare_values(l.get(), r.get())));
  double a = number_of(l.get()), b = number_of(r.get());
  return temp_number(arithmetic(t->kind, a, b));
}

static bool regex_matches(node *t) {
  node *re = t->right;
  operand l = operand_value(t->left);
  string_of(l.get());
  if (!reads_only(re)) l.hold();
  node *s = l.get();
  bool found;
  if (re->kind == N_regex_const) {
    found = rx_test(constant_pattern(re), s->string, s->string_length);
  } else {
    regex_lease lease;
    lease_pattern(operand_value(re).get(), lease);
    found = rx_test(lease.pattern, s->string, s->string_length);
    return_pattern(lease);
  }
  return found == (t->kind == N_regex_match);
}

int truth_of(node *t) {
  if (t == nullptr) return 1;
  if (const code *c = compiled_form(t)) return c->truth(c);
  switch (t->kind) {
    case N_range: {
      node *pair = t->pair;
      if (t->in_range == 0) {
        if (!truth_of(pair->left)) return 0;
        t->in_range = 1;
      }
      if (truth_of(pair->right)) t->in_range = 0;
      return 1;
    }
    case N_cmp_eq:
    case N_cmp_ne:
    case N_cmp_lt:
    case N_cmp_gt:
    case N_cmp_le:
    case N_cmp_ge:
      check_stack_depth();
      set_position(t);
      return compare_node(t);
    case N_regex_match:
    case N_regex_nomatch:
      set_position(t);
      return regex_matches(t);
    case N_logical_and:
      set_position(t);
      return truth_of(t->left) && truth_of(t->right);
    case N_logical_or:
      set_position(t);
      return truth_of(t->left) || truth_of(t->right);
    case N_logical_not:
      set_position(t);
      return !truth_of(t->left);
    default: break;
  }
  operand v = operand_value(t);
  return rules.strnums ? truth_by_class(v.get()) : (v->flags & F_STRING) ? v->string_length != 0 : v->number != 0;
}

bool names_target(const node *t, const node *target) {
  if (t == target) return true;
  return t->kind == N_param && target->kind == N_param && t->param_slot == target->param_slot;
}

// true when evaluating t stores into nothing and cannot reach the variable
// or parameter target (a shallow, conservative look at the tree)
static bool leaves_target_alone(const node *t, const node *target, int depth) {
  if (t == nullptr) return true;
  if (depth > 32) return false;
  switch (t->kind) {
    case N_value:
    case N_regex_const: return true;
    case N_variable:
    case N_array_variable:
    case N_param: return !names_target(t, target);
    case N_field_ref:
    case N_negate:
    case N_logical_not: return leaves_target_alone(t->left, target, depth + 1);
    case N_element_ref:
    case N_membership:
    case N_concatenate:
    case N_multiply:
    case N_divide:
    case N_remainder:
    case N_add:
    case N_subtract:
    case N_power:
    case N_cmp_eq:
    case N_cmp_ne:
    case N_cmp_lt:
    case N_cmp_gt:
    case N_cmp_le:
    case N_cmp_ge:
    case N_logical_and:
    case N_logical_or:
    case N_regex_match:
    case N_regex_nomatch:
    case N_match_call:
    case N_conditional:
    case N_branch_pair:
    case N_expr_chain:
      return leaves_target_alone(t->left, target, depth + 1) &&
             leaves_target_alone(t->right, target, depth + 1);
    case N_builtin_call: return leaves_target_alone(t->left, target, depth + 1);
    default: return false;
  }
}

void append_text(node *v, operand piece) {
  string_of(piece.get());
  size_t n = v->string_length + piece->string_length;
  if (text_room(v->string) < n + 1) {
    size_t want = n + 1 < 2 * v->string_length ? 2 * v->string_length : n + 1;
    v->string = text_resize(v->string, want, "tree_eval");
  } else {
    text_rewritten(v->string);
  }
  memcpy(v->string + v->string_length, piece->string, piece->string_length);
  v->string[n] = '\0';
  v->string_length = n;
}

static void append_terms(node *v, node *chain, const node *first) {
  if (chain == first) return;
  append_terms(v, chain->left, first);
  append_text(v, operand_value(chain->right));
}

// two subscript expressions that surely give the same text (both pure)
static bool same_tree(const node *a, const node *b, int depth) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || a->kind != b->kind || depth > 16) return false;
  switch (a->kind) {
    case N_value:  // two constants of the program text
      if ((a->flags & F_NUMBER) && (b->flags & F_NUMBER)) return a->number == b->number;
      if ((a->flags & (F_NUMBER | F_STRING)) != F_STRING || (b->flags & (F_NUMBER | F_STRING)) != F_STRING)
        return false;
      return a->string_length == b->string_length &&
             memcmp(a->string, b->string, a->string_length) == 0;
    case N_param: return a->param_slot == b->param_slot;
    case N_field_ref:
    case N_negate: return same_tree(a->left, b->left, depth + 1);
    case N_expr_chain:
    case N_concatenate:
    case N_add:
    case N_subtract:
    case N_multiply:
      return same_tree(a->left, b->left, depth + 1) && same_tree(a->right, b->right, depth + 1);
    default: return false;  // constants are distinct nodes: compared by pointer only
  }
}

/*
** `s = s x y` and `a[k] = a[k] x`, the usual ways of collecting text, append to
** the target's own value when nothing else holds it, so a loop that builds a
** long string stays linear.  Taken only when the other terms cannot store into
** anything nor reach the target (they may read freely); otherwise the plain
** store runs.  What the tree alone decides is append_shape's; whether the
** variable is still a scalar (or the array an array) and whether its value
** is its own is decided at each store.
*/
const node *append_shape(const node *t) {
  if (t->kind != N_store) return nullptr;
  node *target = t->left, *chain = t->right;
  if (chain->kind != N_concatenate) return nullptr;
  // what the other terms must leave alone: the variable, or the whole array
  node *owner;
  if (target->kind == N_variable || target->kind == N_array_variable) {
    if (is_special_var(target)) return nullptr;
    owner = target;
  } else if (target->kind == N_param) {
    owner = target;
  } else if (target->kind == N_element_ref) {
    owner = target->left;
    if (owner->kind != N_param && owner->kind != N_array_variable && owner->kind != N_variable) return nullptr;
    if (!leaves_target_alone(target->right, owner, 0)) return nullptr;
  } else {
    return nullptr;
  }
  const node *first = chain;
  for (int terms = 0; first->kind == N_concatenate; first = first->left) {
    if (++terms > APPEND_TERMS_MAX || !leaves_target_alone(first->right, owner, 0)) return nullptr;
  }
  if (target->kind == N_element_ref) {
    if (first->kind != N_element_ref || !names_target(first->left, owner) ||
        !same_tree(first->right, target->right, 0))
      return nullptr;
  } else if (!names_target(first, target)) {
    return nullptr;
  }
  return first;
}

bool ready_to_grow(node *v) {
  if (v == null_string_node || !(v->flags & F_OWNED) || (v->flags & (F_TEMPORARY | F_PERMANENT)) ||
      !(v->flags & F_STRING) || text_shared(v->string))
    return false;
  string_of(v);
  return v->string != nullptr;
}

static node *append_in_place(node *t) {
  const node *first = append_shape(t);
  if (first == nullptr) return nullptr;
  node *target = t->left;
  node *v;
  if (target->kind == N_element_ref) {
    node *owner = target->left;
    if (owner->kind != N_param && owner->kind != N_array_variable) return nullptr;
    set_position(t);
    v = assoc_lookup(owner, operand(concat_exp(target->right)).get());
  } else {
    node *holder = target->kind == N_param ? param_holder(target) : target;
    if (holder->kind != N_variable) return nullptr;
    set_position(t);
    v = holder->held_value;
  }
  if (!ready_to_grow(v)) return nullptr;
  append_terms(v, t->right, first);
  end_append(v);
  return v;
}

node *plain_store(node *t) {
  // the value is held before the target is resolved: resolving may evaluate
  // subscripts that change the variable the value came from
  operand v = operand_value(t->right);
  v.hold();
  long target_field;
  node *cell = get_lvalue(t->left, true, &target_field);
  if (cell == nullptr) BAIL_OUT();
  put_value(cell, std::move(v));
  if (target_field == 0) resplit_record();
  return cell;
}

static node *assign(node *t) {
  if (node *appended = append_in_place(t)) return appended;
  return plain_store(t);
}

static operand update(node *t, bool want_old = true) {
  node *target = t->left;
  bool increment = t->kind >= N_pre_inc && t->kind <= N_post_dec;
  // a right operand that can store or release may also delete the element
  // or replace the fields: the cell is looked up again after it
  bool again = !increment && !reads_only(t->right);
  node *array = nullptr;
  operand sub;  // the subscript, ours until the store is done
  node *cell;
  long target_field = -1;
  uint64_t deletions = array_deletions;
  if (again && target->kind == N_element_ref) {
    array = target->left;
    sub = concat_exp(target->right);
    sub.hold();
    cell = assoc_lookup(array, sub.get());
  } else {
    cell = get_lvalue(target, true, &target_field);
    if (cell == nullptr) BAIL_OUT();
  }
  double old = number_of(cell), x;
  switch (t->kind) {
    case N_pre_inc:
    case N_post_inc: x = old + 1; break;
    case N_pre_dec:
    case N_post_dec: x = old - 1; break;
    default: {
      double b = number_of(operand_value(t->right).get());
      x = arithmetic(t->kind, old, b);
      if (array != nullptr && deletions != array_deletions) cell = assoc_lookup(array, sub.get());
      // the record may have been read again or split anew
      if (target_field >= 0) cell = field_cell(static_cast<size_t>(target_field));
      break;
    }
  }
  store_number(cell, x);
  if (target_field == 0) resplit_record();
  if (want_old && (t->kind == N_post_inc || t->kind == N_post_dec)) return temp_number(old);
  return operand(cell);
}

void eval_for_effect(node *t) {
  if (t->kind == N_post_inc || t->kind == N_post_dec) {
    check_stack_depth();
    set_position(t);
    update(t, false);  // the old value would only be thrown away
    return;
  }
  operand(tree_eval(t));
}

static operand read_field(node *t) {
  node *index = t->left;
  size_t n;
  if (index->kind == N_value && (index->flags & F_NUMBER) && index->number >= 0 && index->number < 1e15)
    n = static_cast<size_t>(index->number);
  else
    n = static_cast<size_t>(field_number(index));
  if (n == 0 && record_text_current) return operand(field_table[0]);
  return operand(*field_slot(n, false));
}

handed tree_eval(node *t) {
  switch (t->kind) {
    case N_variable:
    case N_array_variable:
      if (t == NF_var && number_of(t->held_value) == -1) field_slot(FIELD_LIMIT_ALL, false);
      return operand(t->held_value);
    case N_param: return operand(param_holder(t)->held_value);
    case N_value: return operand(t);
    case N_function_def:
      fatal_error("function `%s' called with space between name and (,\n%s", t->var_name,
                  "or used in other expression context");
    default: break;
  }
  if (const code *c = compiled_form(t)) return c->value(c);
  check_stack_depth();
  set_position(t);
  switch (t->kind) {
    case N_field_ref: return read_field(t);
    case N_element_ref: return operand(assoc_lookup(t->left, operand(concat_exp(t->right)).get()));
    case N_concatenate:
    case N_multiply:
    case N_divide:
    case N_remainder:
    case N_add:
    case N_subtract:
    case N_power:
    case N_cmp_eq:
    case N_cmp_ne:
    case N_cmp_lt:
    case N_cmp_gt:
    case N_cmp_le:
    case N_cmp_ge: return binary(t);
    case N_store: return operand(assign(t));
    case N_pre_inc:
    case N_pre_dec:
    case N_post_inc:
    case N_post_dec:
    case N_store_multiply:
    case N_store_divide:
    case N_store_remainder:
    case N_store_add:
    case N_store_subtract:
    case N_store_power: return update(t);
    case N_logical_and:
    case N_logical_or:
    case N_logical_not: return temp_number(truth_of(t));
    case N_negate: return temp_number(-number_of(operand_value(t->left).get()));
    case N_conditional: {
      node *arm = truth_of(t->left) ? t->right->left : t->right->right;
      return operand_value(arm);
    }
    case N_regex_match:
    case N_regex_nomatch: return temp_number(regex_matches(t));
    case N_membership: return temp_number(array_member(t->left, t->right));
    case N_delete:
      if (t->right == nullptr)
        array_clear(t->left);
      else
        array_delete(t->left, t->right);
      return operand();
    case N_builtin_call: return temp_node(t->routine(t->args));
    case N_user_call: return func_call(t->right, t->left);
    case N_getline: return temp_number(getline_op(t));
    case N_sub:
    case N_gsub: return temp_number(do_sub(t));
    case N_match_call: return temp_number(match_builtin(t));
    default: fatal_error("illegal type (%d) in tree_eval", t->kind);
  }
}
