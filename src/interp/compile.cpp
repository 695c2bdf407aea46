// The translator of syntax trees into code records, and the entries of the records it makes.
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "array/array.h"
#include "array/table.h"
#include "builtin/builtin.h"
#include "interp/code.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "io/csv.h"
#include "io/fields.h"
#include "main/dialect.h"
#include "main/globals.h"
#include "parse/parse.h"
#include "parse/symtab.h"
#include "value/chars.h"
#include "value/compare.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/text.h"
#include "value/value.h"

// records and item lists live as long as the program, in blocks
std::vector<std::unique_ptr<code[]>> code_blocks;
uint32_t codes_made = 1;
static std::vector<std::unique_ptr<const code *[]>> item_lists;
struct free_list {
  void operator()(const code **p) const { free(p); }
};
static std::vector<std::unique_ptr<const code *, free_list>> grown_lists;
constexpr size_t ITEM_BLOCK = 512;
static const code **items_next = nullptr;  // the unused rest of the newest item block
static size_t items_left = 0;
// one record serves every use of a variable or parameter
static std::unordered_map<const node *, const code *> leaf_codes;

// --- shared entries ---

static handed tree_value(const code *c) { return tree_eval(c->tree); }
static int tree_truth(const code *c) { return truth_of(c->tree); }
static int tree_run(const code *c) { return exec_flow(c->tree); }

static double value_number(const code *c) { return number_of(operand(c->value(c)).get()); }

static int value_truth(const code *c) {
  operand v = c->value(c);
  return rules.strnums ? truth_by_class(v.get()) : (v->flags & F_STRING) ? v->string_length != 0 : v->number != 0;
}

// an expression statement: the value is thrown away
static int value_run(const code *c) {
  set_position(c->tree);
  operand(c->value(c));
  return FLOW_NORMAL;
}

// a statement evaluated as an expression, as the tree evaluator reports it
static handed statement_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  fatal_error("illegal type (%d) in tree_eval", c->tree->kind);
}

// --- leaves ---

static handed constant_value(const code *c) { return operand(c->sym); }
static double constant_number(const code *c) { return c->sym->number; }
static double constant_convert(const code *c) { return number_of(c->sym); }

static handed variable_value(const code *c) { return operand(c->sym->held_value); }
static double variable_number(const code *c) { return number_of(c->sym->held_value); }

static inline node *frame_holder(size_t slot) {
  if (slot >= frame_size) BAIL_OUT();
  return &frame_slots[slot].storage;
}
static node *param_slot_holder(const code *c) { return frame_holder(c->slot); }
static handed param_value(const code *c) { return operand(param_slot_holder(c)->held_value); }
static double param_number(const code *c) { return number_of(param_slot_holder(c)->held_value); }

// --- arithmetic ---

// The entries of arithmetic, comparisons, logic and conditionals leave the
// depth check to the others: they recurse only into the operands of a tree
// translated to at most DEPTH_LIMIT levels, and every call, statement and
// untranslated node below them checks.

static double arith(const code *c) {
  const code *a = c->a, *b = c->b;
  if (c->early) {
    double x = a->number(a);
    return arithmetic(c->op, x, b->number(b));
  }
  operand l = a->value(a);
  if (c->hold) l.hold();
  operand r = b->value(b);
  double x = number_of(l.get()), y = number_of(r.get());
  return arithmetic(c->op, x, y);
}

static double arith_number(const code *c) {
  set_position(c->tree);
  return arith(c);
}
static handed arith_value(const code *c) { return temp_number(arith_number(c)); }

// operand shapes read without an entry call: a constant, variable or
// parameter operand is no record but its number, holder or slot
enum shape { ANY, GLOBAL, CONSTANT, PARAM };

template <int S>
static inline double left_number(const code *c) {
  if constexpr (S == CONSTANT) return c->ka;
  else if constexpr (S == GLOBAL) return number_of(c->an->held_value);
  else if constexpr (S == PARAM) return number_of(frame_holder(c->aslot)->held_value);
  else return c->a->number(c->a);
}
template <int S>
static inline double right_number(const code *c) {
  if constexpr (S == CONSTANT) return c->kb;
  else if constexpr (S == GLOBAL) return number_of(c->bn->held_value);
  else if constexpr (S == PARAM) return number_of(frame_holder(c->bslot)->held_value);
  else return c->b->number(c->b);
}

template <int OP>
static inline double apply(double a, double b) {
  if constexpr (OP == N_add || OP == N_store_add) return a + b;
  else if constexpr (OP == N_subtract || OP == N_store_subtract) return a - b;
  else if constexpr (OP == N_multiply || OP == N_store_multiply) return a * b;
  else return arithmetic(OP, a, b);
}

// both numbers taken in operand order, the operator and operand shapes fixed
template <int OP, int L, int R>
static double early_number(const code *c) {
  set_position(c->tree);
  double x = left_number<L>(c);
  return apply<OP>(x, right_number<R>(c));
}
template <int OP, int L, int R>
static handed early_value(const code *c) { return temp_number(early_number<OP, L, R>(c)); }

[[gnu::always_inline]] static inline node *store_cell(const code *c);

// var = l op r in one record, where the operator's position is the store's:
// the number first, then the target, as the store of the operator's value
template <int OP, int L, int R>
static inline node *arith_store(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  double x = left_number<L>(c);
  double y = apply<OP>(x, right_number<R>(c));
  node *cell = store_cell(c);
  store_number(cell, y);
  return cell;
}
template <int OP, int L, int R>
static handed arith_store_value(const code *c) { return operand(arith_store<OP, L, R>(c)); }
template <int OP, int L, int R>
static int arith_store_run(const code *c) {
  set_position(c->tree);
  arith_store<OP, L, R>(c);
  return FLOW_NORMAL;
}

// the entries of an operator record (STORE: of a fused store) for the shapes
template <bool STORE, int OP, int L, int R>
static void set_early(code *c) {
  if constexpr (STORE) {
    c->value = arith_store_value<OP, L, R>;
    c->run = arith_store_run<OP, L, R>;
  } else {
    c->number = early_number<OP, L, R>;
    c->value = early_value<OP, L, R>;
  }
}
template <bool STORE, int OP, int L>
static void pick_right(code *c, int r) {
  if (r == GLOBAL) set_early<STORE, OP, L, GLOBAL>(c);
  else if (r == PARAM) set_early<STORE, OP, L, PARAM>(c);
  else if (r == CONSTANT) set_early<STORE, OP, L, CONSTANT>(c);
  else set_early<STORE, OP, L, ANY>(c);
}
template <bool STORE, int OP>
static void pick_left(code *c, int l, int r) {
  if (l == GLOBAL) pick_right<STORE, OP, GLOBAL>(c, r);
  else if (l == PARAM) pick_right<STORE, OP, PARAM>(c, r);
  else if (l == CONSTANT) pick_right<STORE, OP, CONSTANT>(c, r);
  else pick_right<STORE, OP, ANY>(c, r);
}
template <bool STORE>
static void pick_early(code *c, int op, int l, int r) {
  switch (op) {
    case N_add: pick_left<STORE, N_add>(c, l, r); break;
    case N_subtract: pick_left<STORE, N_subtract>(c, l, r); break;
    case N_multiply: pick_left<STORE, N_multiply>(c, l, r); break;
    case N_divide: pick_left<STORE, N_divide>(c, l, r); break;
    case N_remainder: pick_left<STORE, N_remainder>(c, l, r); break;
    default: pick_left<STORE, N_power>(c, l, r); break;
  }
}

static double negate_number(const code *c) {
  set_position(c->tree);
  return -c->a->number(c->a);
}
static handed negate_value(const code *c) { return temp_number(negate_number(c)); }

// --- comparisons and logic ---

// Whether the comparison OP holds for two numbers whose difference is x, as
// compare_values' answer from it would say (a NaN is below).
template <int OP>
[[gnu::always_inline]] static inline bool difference_holds(double x) {
  if constexpr (OP == N_cmp_eq) return x == 0;
  else if constexpr (OP == N_cmp_ne) return !(x == 0);
  else if constexpr (OP == N_cmp_lt) return !(x >= 0);
  else if constexpr (OP == N_cmp_gt) return x > 0;
  else if constexpr (OP == N_cmp_le) return !(x > 0);
  else return x >= 0;
}

// Whether OP holds for the numbers x and y of two values that compare as
// numbers and are not one value: as compare_values says, which subtracts,
// or where values compare by class, compares the numbers themselves (an
// infinity equals itself there).
template <int OP>
[[gnu::always_inline]] static inline bool numbers_hold(double x, double y, bool by_class = rules.strnums) {
  if (!by_class) return difference_holds<OP>(x - y);
  if constexpr (OP == N_cmp_eq) return x == y;
  else if constexpr (OP == N_cmp_ne) return !(x == y);
  else if constexpr (OP == N_cmp_lt) return !(x >= y);
  else if constexpr (OP == N_cmp_gt) return x > y;
  else if constexpr (OP == N_cmp_le) return !(x > y);
  else return x >= y;
}

template <int OP>
static int compare_truth(const code *c) {
  set_position(c->tree);
  const code *a = c->a, *b = c->b;
  operand l = a->value(a);
  if (c->hold) l.hold();
  operand r = b->value(b);
  // two numbers, not one value: compare_values would subtract
  if (!rules.strnums && (l->flags & r->flags & F_NUMBER) && !same_value(l.get(), r.get()))
    return difference_holds<OP>(l->number - r->number);
  return comparison_holds(OP, compare_values(l.get(), r.get()));
}

// two operands that are plain numbers (made here, or numeric constants): no
// value node for either
template <int OP>
static int compare_numbers_truth(const code *c) {
  set_position(c->tree);
  const code *a = c->a, *b = c->b;
  double x = a->number(a);
  return numbers_hold<OP>(x, b->number(b));
}

template <bool NUMBERS>
static truth_entry compare_entry(int op) {
  switch (op) {
    case N_cmp_eq: return NUMBERS ? compare_numbers_truth<N_cmp_eq> : compare_truth<N_cmp_eq>;
    case N_cmp_ne: return NUMBERS ? compare_numbers_truth<N_cmp_ne> : compare_truth<N_cmp_ne>;
    case N_cmp_lt: return NUMBERS ? compare_numbers_truth<N_cmp_lt> : compare_truth<N_cmp_lt>;
    case N_cmp_gt: return NUMBERS ? compare_numbers_truth<N_cmp_gt> : compare_truth<N_cmp_gt>;
    case N_cmp_le: return NUMBERS ? compare_numbers_truth<N_cmp_le> : compare_truth<N_cmp_le>;
    default: return NUMBERS ? compare_numbers_truth<N_cmp_ge> : compare_truth<N_cmp_ge>;
  }
}

// a variable or parameter against a numeric constant: no conversion when the
// value is a number already
// (l is the value of the variable, the parameter or the left operand's record)
template <int OP>
[[gnu::always_inline]] static inline int compare_with_number(const code *c, node *l) {
  // (where strings from input and string constants compare by class, only a
  // number or the uninitialized value is known to compare as a number)
  bool by_class = rules.strnums;
  bool numeric = number_current(l) && (!by_class || (l->flags & (F_NUMVAL | F_UNINIT)));
  // (one value with the constant, which only sharing its text can make, is
  // equal to it: a finite constant's own number says so already)
  if (numeric && (std::isfinite(c->kb) || !same_value(l, c->sym))) {
    return numbers_hold<OP>(l->number, c->kb, by_class);
  }
  int d = compare_values(l, c->sym);
  if constexpr (OP == N_cmp_eq) return d == 0;
  else if constexpr (OP == N_cmp_ne) return d != 0;
  else if constexpr (OP == N_cmp_lt) return d < 0;
  else if constexpr (OP == N_cmp_gt) return d > 0;
  else if constexpr (OP == N_cmp_le) return d <= 0;
  else return d >= 0;
}

template <int OP, int S>
static int compare_number_truth(const code *c) {
  set_position(c->tree);
  const code *a = c->a;
  if constexpr (S == GLOBAL) return compare_with_number<OP>(c, a->sym->held_value);
  else if constexpr (S == PARAM) return compare_with_number<OP>(c, param_slot_holder(a)->held_value);
  operand l = a->value(a);
  return compare_with_number<OP>(c, l.get());
}

template <int G>
static truth_entry compare_number_entry(int op) {
  switch (op) {
    case N_cmp_eq: return compare_number_truth<N_cmp_eq, G>;
    case N_cmp_ne: return compare_number_truth<N_cmp_ne, G>;
    case N_cmp_lt: return compare_number_truth<N_cmp_lt, G>;
    case N_cmp_gt: return compare_number_truth<N_cmp_gt, G>;
    case N_cmp_le: return compare_number_truth<N_cmp_le, G>;
    default: return compare_number_truth<N_cmp_ge, G>;
  }
}

static handed truth_value(const code *c) {
  set_position(c->tree);
  return temp_number(c->truth(c));
}
static double truth_number(const code *c) {
  set_position(c->tree);
  return c->truth(c);
}

static int and_truth(const code *c) {
  set_position(c->tree);
  return c->a->truth(c->a) && c->b->truth(c->b);
}
static int or_truth(const code *c) {
  set_position(c->tree);
  return c->a->truth(c->a) || c->b->truth(c->b);
}
static int not_truth(const code *c) {
  set_position(c->tree);
  return !c->a->truth(c->a);
}

handed conditional_value(const code *c) {
  set_position(c->tree);
  const code *arm = c->a->truth(c->a) ? c->b : c->items[0];
  return arm->value(arm);
}
static double conditional_number(const code *c) {
  set_position(c->tree);
  const code *arm = c->a->truth(c->a) ? c->b : c->items[0];
  return arm->number(arm);
}

// --- concatenation ---

static handed concat_pair_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  operand l = c->a->value(c->a);
  string_of(l.get());
  if (c->hold) l.hold();
  return concatenate(std::move(l), c->b->value(c->b));
}

constexpr size_t CHAIN_MAX = 16;
static_assert(CHAIN_MAX < 32, "a chain marks its terms in one word");

// A chain a b c ... whose terms after the first only read: each term's text
// is taken just when the tree's pairwise joining takes it (the first two after
// both are evaluated, a later one right after its own evaluation); the texts
// are joined at the end, into one string of the summed length.  Until then a
// temporary is kept whole, and a value held elsewhere stays as it is, since
// the later terms only read.  One of them may split the record, though (a
// field, NF: hold is set), which replaces NF and the fields: a held value's
// text is then kept by a share of it.  (A later term cannot leave by a next
// or exit: it calls nothing.)
static handed concat_chain_value(const code *c) {
  check_stack_depth();
  set_position(c->an);
  const code *t0 = c->items[0], *t1 = c->items[1];
  // the terms' values, each released once its text is joined (the scope
  // releases those taken however else it is left)
  struct terms {
    node *v[CHAIN_MAX + 1];
    uint32_t taken = 0;
    node *add(handed x) { return v[taken++] = x.n; }
    ~terms() {
      for (uint32_t i = 0; i < taken; i++) operand gone(v[i]);
    }
  } term;
  string_of(term.add(t0->value(t0)));
  term.add(t1->value(t1));
  // evaluating the second may have given the first a new number (NF, say)
  string_of(term.v[0]);
  string_of(term.v[1]);
  const char *text[CHAIN_MAX + 1];
  size_t length[CHAIN_MAX + 1];
  bool hold = c->hold;
  uint32_t shared = 0;  // the terms whose text is kept by a share, one bit each
  uint32_t n = c->n_items;
  auto take = [&](uint32_t i) {
    node *v = term.v[i];
    text[i] = v->string;
    length[i] = v->string_length;
    if (hold && !(v->flags & F_TEMPORARY) && has_own_text(v)) {
      text_share(v->string);
      shared |= uint32_t(1) << i;
    }
  };
  take(0);
  take(1);
  size_t used = length[0] + length[1];
  for (uint32_t i = 2; i < n; i++) {
    const code *t = c->items[i];
    string_of(term.add(t->value(t)));
    take(i);
    used += length[i];
  }
  char *buf = text_alloc(used + 1, "tree_eval");
  char *at = buf;
  for (uint32_t i = 0; i < n; i++) {
    memcpy(at, text[i], length[i]);
    at += length[i];
    if (shared & (uint32_t(1) << i)) text_drop(const_cast<char *>(text[i]));
    operand gone(term.v[i]);
  }
  term.taken = 0;
  *at = '\0';
  node *result = newnode(N_value);
  result->string = buf;
  result->string_length = used;
  result->number = 0;
  result->flags = F_TEMPORARY | F_STRING;
  return operand(result);
}

// --- fields ---

static handed field_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  size_t n = c->slot;
  if (n == 0 && record_text_current) return operand(field_table[0]);
  return operand(*field_slot(n, false));
}

// NF, whose value is known once the record is split
static node *nf_holder_value() {
  if (number_of(NF_var->held_value) == -1) field_slot(FIELD_LIMIT_ALL, false);
  return NF_var->held_value;
}
static handed nf_value(const code *) { return operand(nf_holder_value()); }
static double nf_number(const code *) { return number_of(nf_holder_value()); }

// $e for an expression e (c->a)
static handed field_at_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  size_t n = static_cast<size_t>(field_index(c->a->number(c->a)));
  if (n == 0 && record_text_current) return operand(field_table[0]);
  return operand(*field_slot(n, false));
}

// --- array elements ---

// the array of an element reference or membership test: a global, or the holder of a parameter
static node *array_holder(const code *c) { return c->param ? param_slot_holder(c) : c->sym; }

// The cell of the element reference e (a the single subscript, or the
// subscript list joined): the subscripts are evaluated, then the array resolved.
static node *element_cell(const code *e) {
  if (e->a != nullptr) {
    operand s = e->a->value(e->a);
    return element_lookup(array_holder(e), s.get());
  }
  operand s = concat_exp(e->tree->right);
  return assoc_lookup(array_holder(e), s.get());
}

static handed element_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  return operand(element_cell(c));
}

// k in a: with no table yet, the subscripts are not evaluated
static int member_truth(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  node *array = array_target(array_holder(c));
  if (array->array_table == nullptr) return 0;
  if (c->a == nullptr) return array_member(array, c->tree->right);
  return element_member(array, operand(c->a->value(c->a)).get());
}

// a[k] = v: the right side first, then the subscripts (hold: they may
// change the value).  A number without a string is taken as it is: a
// subscript lookup may give the variable it came from its string.
static handed element_store_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  operand v = c->b->value(c->b);
  if ((v->flags & (F_STRING | F_CLASS)) == F_NUMVAL) {
    double x = v->number;
    node *cell = element_cell(c->a);
    store_number(cell, x);
    return operand(cell);
  }
  if (c->hold) v.hold();
  node *cell = element_cell(c->a);
  put_value(cell, std::move(v));
  return operand(cell);
}

// --- built-in calls ---

// the length of v's string form, in characters in character mode
static double string_length(operand v) {
  size_t len = string_of(v.get())->string_length;
  if (char_mode) len = char_count(v->string, len);
  return static_cast<double>(len);
}

// length(x): an array's element count, else the length of x's string form
static double length_number(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  node *arg = c->tree->args->left;
  if (arg->kind == N_param) arg = param_holder(arg);
  if (arg->kind == N_array_variable) return static_cast<double>(array_length(arg));
  return string_length(c->a->value(c->a));
}
static handed length_value(const code *c) { return temp_number(length_number(c)); }

// length and length(): the record's
static double record_length_number(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  return string_length(operand(record_text_current ? field_table[0] : *field_slot(0, false)));
}
static handed record_length_value(const code *c) { return temp_number(record_length_number(c)); }

// index(s, t): c->a s, c->b t; hold: s is copied before t is evaluated
static double index_number(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  operand s = c->a->value(c->a);
  if (c->hold) s.secure();
  operand t = c->b->value(c->b);
  string_of(s.get());
  string_of(t.get());
  return static_cast<double>(index_position(s.get(), t.get()));
}
static handed index_value(const code *c) { return temp_number(index_number(c)); }

// what a compiled substr knows of its arguments (kept in its facts)
enum : size_t {
  SUBSTR_HOLD_S2 = 1,   // the string is copied before the start is evaluated
  SUBSTR_HOLD_S3 = 2,   // ... before the length is evaluated
  SUBSTR_HOLD_M3 = 4,   // the start's value is copied before the length is evaluated
  SUBSTR_EARLY_M = 8,   // the start's number may be taken before the length is evaluated
  SUBSTR_ASCII = 16,    // the string is a constant of ASCII bytes
};

// substr(s, m[, n]): c->a s, c->b m, items[0] n when given.  The arguments are
// evaluated in order, each copied before a later one that could change it;
// then the string form of s is taken, then the numbers (where a number taken
// early cannot be told apart, through the number entries).
static handed substr_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  size_t f = c->facts;
  const code *sc = c->a, *mc = c->b, *nc = c->n_items != 0 ? c->items[0] : nullptr;
  operand s = sc->value(sc);
  if (f & SUBSTR_HOLD_S2) s.secure();
  double mx, nx = 0;
  if (f & SUBSTR_EARLY_M) {
    mx = mc->number(mc);
    if (nc != nullptr) {
      if (f & SUBSTR_HOLD_S3) s.secure();
      nx = nc->number(nc);
    }
    string_of(s.get());
  } else {
    operand m = mc->value(mc);
    if (nc != nullptr) {
      if (f & SUBSTR_HOLD_S3) s.secure();
      if (f & SUBSTR_HOLD_M3) m.secure();
      nx = nc->number(nc);
    }
    string_of(s.get());
    mx = number_of(m.get());
  }
  return substring(s.get(), mx, nx, nc != nullptr, (f & SUBSTR_ASCII) != 0);
}

// --- stores into a variable or parameter ---

// the shape of operand t, as the record leaf() makes for it reads
static int shape_of(const node *t) {
  switch (t->kind) {
    case N_value: return (t->flags & F_NUMBER) ? CONSTANT : ANY;
    case N_variable:
    case N_array_variable: return t != NF_var ? GLOBAL : ANY;
    case N_param: return PARAM;
    default: return ANY;
  }
}

// the cell of the target (an element when ELEMENT), as get_lvalue gives it
template <bool ELEMENT>
[[gnu::always_inline]] static inline node *target_cell(const code *c) {
  if constexpr (ELEMENT) return element_cell(c->a);
  node *h = c->param ? param_slot_holder(c) : c->sym;
  return h->held_value;
}

[[gnu::always_inline]] static inline node *store_cell(const code *c) { return target_cell<false>(c); }

static handed store_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  operand v = c->b->value(c->b);
  node *cell = target_cell<false>(c);
  put_value(cell, std::move(v));
  return operand(cell);
}

// var = constant (c->an)
static handed store_constant_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  node *cell = target_cell<false>(c);
  put_value(cell, operand(c->an));
  return operand(cell);
}

// `s = s x ...` and `a[k] = a[k] x ...` (see append_shape): items the terms
// after the first; a the target element's record (ELEMENT), else bn or bslot
// (with param set) the variable or parameter.  The terms are appended to the target's own
// value when it may grow, else the tree's plain store runs.
template <bool ELEMENT>
static handed append_store_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  node *v;
  if constexpr (ELEMENT) {
    node *owner = c->tree->left->left;
    if (owner->kind != N_param && owner->kind != N_array_variable) return operand(plain_store(c->tree));
    v = element_cell(c->a);
  } else {
    node *holder = c->param ? frame_holder(c->bslot) : c->bn;
    if (holder->kind != N_variable) return operand(plain_store(c->tree));
    v = holder->held_value;
  }
  if (!ready_to_grow(v)) return operand(plain_store(c->tree));
  for (uint32_t i = 0; i < c->n_items; i++) {
    const code *term = c->items[i];
    append_text(v, term->value(term));
  }
  end_append(v);
  return operand(v);
}

// (inlined: its callers are the hot path of every counting loop).  OP is the
// operator kind when the caller fixes it, else 0 (then c->op).
template <bool ELEMENT, int OP = 0>
[[gnu::always_inline]] static inline operand update(const code *c, bool want_old) {
  const int op = OP != 0 ? OP : c->op;
  node *v = target_cell<ELEMENT>(c);
  if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL)) {
    // a plain number: store_number would change just the number
    double old = v->number, x;
    switch (op) {
      case N_pre_inc:
      case N_post_inc: x = old + 1; break;
      case N_pre_dec:
      case N_post_dec: x = old - 1; break;
      case N_store_add: x = old + c->b->number(c->b); break;
      default: x = arithmetic(op, old, c->b->number(c->b)); break;
    }
    // (the right side may have stored into the target: its flags are read again)
    if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL))
      v->number = x;
    else
      store_number(v, x);
    if (want_old && (op == N_post_inc || op == N_post_dec)) return temp_number(old);
    return operand(v);
  }
  double old = number_of(v), x;
  switch (op) {
    case N_pre_inc:
    case N_post_inc: x = old + 1; break;
    case N_pre_dec:
    case N_post_dec: x = old - 1; break;
    default: x = arithmetic(op, old, c->b->number(c->b)); break;
  }
  store_number(v, x);
  if (want_old && (op == N_post_inc || op == N_post_dec)) return temp_number(old);
  return operand(v);
}

template <bool ELEMENT>
[[gnu::always_inline]] static inline handed update_value(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  return update<ELEMENT>(c, true);
}

// The statement form: the value is not wanted, so an increment's old value
// is not made either.  One entry per operator kind: counting loops run these.
template <bool ELEMENT, int OP>
[[gnu::noinline]] static void update_slow(const code *c) {
  update<ELEMENT, OP>(c, false);
}

template <bool ELEMENT, int OP>
static int update_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  if constexpr (!ELEMENT) {
    // the common case, a variable holding a number of its own, first: the
    // rest of update stays out of this entry's way
    node *v = target_cell<false>(c);
    if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL)) {
      if constexpr (OP >= N_pre_inc && OP <= N_post_dec) {
        v->number += OP == N_pre_inc || OP == N_post_inc ? 1 : -1;
      } else {
        double old = v->number, r = c->b->number(c->b);
        double x = OP == N_store_add ? old + r : arithmetic(OP, old, r);
        // (the right side may have stored into the target)
        if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL))
          v->number = x;
        else
          store_number(v, x);
      }
      return FLOW_NORMAL;
    }
  }
  update_slow<ELEMENT, OP>(c);
  return FLOW_NORMAL;
}

template <bool ELEMENT>
static run_entry update_run_entry(int op) {
  switch (op) {
    case N_pre_inc: return update_run<ELEMENT, N_pre_inc>;
    case N_post_inc: return update_run<ELEMENT, N_post_inc>;
    case N_pre_dec: return update_run<ELEMENT, N_pre_dec>;
    case N_post_dec: return update_run<ELEMENT, N_post_dec>;
    case N_store_add: return update_run<ELEMENT, N_store_add>;
    case N_store_subtract: return update_run<ELEMENT, N_store_subtract>;
    case N_store_multiply: return update_run<ELEMENT, N_store_multiply>;
    case N_store_divide: return update_run<ELEMENT, N_store_divide>;
    case N_store_remainder: return update_run<ELEMENT, N_store_remainder>;
    default: return update_run<ELEMENT, N_store_power>;
  }
}

// --- statements ---

static int chain_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  for (uint32_t i = 0; i < c->n_items; i++) {
    const code *s = c->items[i];
    if (s == nullptr) continue;
    int f = s->run(s);
    if (f != FLOW_NORMAL) return f;
  }
  return FLOW_NORMAL;
}

// if: a the condition, b the then arm, items[0] the else arm.  An arm is
// translated when it is first taken (the facts say which are still to be),
// so a program of many branches pays for those that run.
enum : uint8_t { IF_THEN_PENDING = 1, IF_ELSE_PENDING = 2 };

static const code *stmt(node *t, int depth);

[[gnu::noinline]] static const code *if_arm(const code *c, bool then) {
  code *m = const_cast<code *>(c);  // (the arms are the fields a record gets after it is made)
  node *t = c->tree;
  if (then) {
    m->facts &= static_cast<uint8_t>(~IF_THEN_PENDING);
    return m->b = stmt(t->right->left, 0);
  }
  m->facts &= static_cast<uint8_t>(~IF_ELSE_PENDING);
  const code *arm = stmt(t->right->right, 0);
  const_cast<const code **>(m->items)[0] = arm;
  return arm;
}

static int if_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  bool then = c->a->truth(c->a) != 0;
  const code *arm = then ? c->b : c->items[0];
  if (c->facts != 0 && (c->facts & (then ? IF_THEN_PENDING : IF_ELSE_PENDING))) [[unlikely]]
    arm = if_arm(c, then);
  return arm != nullptr ? arm->run(arm) : FLOW_NORMAL;
}

static int while_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  int result = FLOW_NORMAL;
  loop_depth++;
  while (c->a->truth(c->a)) {
    int f = c->b != nullptr ? c->b->run(c->b) : FLOW_NORMAL;
    if (f == FLOW_NORMAL || f == FLOW_CONTINUE) continue;
    if (f != FLOW_BREAK) result = f;
    break;
  }
  loop_depth--;
  return result;
}

static int do_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  int result = FLOW_NORMAL;
  loop_depth++;
  do {
    int f = c->b != nullptr ? c->b->run(c->b) : FLOW_NORMAL;
    if (f == FLOW_NORMAL || f == FLOW_CONTINUE) continue;
    if (f != FLOW_BREAK) result = f;
    break;
  } while (c->a->truth(c->a));
  loop_depth--;
  return result;
}

// for (init; cond; incr) body: a, b, items[0] the header (each may be absent), items[1] the body
static int for_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  int result = FLOW_NORMAL;
  loop_depth++;
  if (c->a != nullptr) c->a->run(c->a);
  const code *incr = c->items[0], *body = c->items[1];
  while (c->b == nullptr || c->b->truth(c->b)) {
    int f = body != nullptr ? body->run(body) : FLOW_NORMAL;
    if (f != FLOW_NORMAL && f != FLOW_CONTINUE) {
      if (f != FLOW_BREAK) result = f;
      break;
    }
    if (incr != nullptr) incr->run(incr);
  }
  loop_depth--;
  return result;
}

// for (...; v OP k; v++) and the like, v a variable or parameter (S) and k
// a numeric constant, stepping by STEP: for_run, with the test and the step
// made here while v holds a number of its own.
template <int OP, int S, int STEP>
static int counting_for_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  int result = FLOW_NORMAL;
  loop_depth++;
  if (c->a != nullptr) c->a->run(c->a);
  const code *cond = c->b, *incr = c->items[0], *body = c->items[1];
  bool finite = std::isfinite(cond->kb), by_class = rules.strnums;
  for (;;) {
    node *v = S == GLOBAL ? cond->a->sym->held_value : param_slot_holder(cond->a)->held_value;
    if (finite && v->flags == (F_OWNED | F_NUMBER | F_NUMVAL)) {
      set_position(cond->tree);
      if (!numbers_hold<OP>(v->number, cond->kb, by_class)) break;
    } else if (!cond->truth(cond)) {
      break;
    }
    int f = body != nullptr ? body->run(body) : FLOW_NORMAL;
    if (f != FLOW_NORMAL && f != FLOW_CONTINUE) {
      if (f != FLOW_BREAK) result = f;
      break;
    }
    v = S == GLOBAL ? cond->a->sym->held_value : param_slot_holder(cond->a)->held_value;
    if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL)) {
      set_position(incr->tree);
      v->number += STEP;
    } else {
      incr->run(incr);
    }
  }
  loop_depth--;
  return result;
}

template <int S, int STEP>
static run_entry counting_for_entry(int op) {
  switch (op) {
    case N_cmp_eq: return counting_for_run<N_cmp_eq, S, STEP>;
    case N_cmp_ne: return counting_for_run<N_cmp_ne, S, STEP>;
    case N_cmp_lt: return counting_for_run<N_cmp_lt, S, STEP>;
    case N_cmp_gt: return counting_for_run<N_cmp_gt, S, STEP>;
    case N_cmp_le: return counting_for_run<N_cmp_le, S, STEP>;
    default: return counting_for_run<N_cmp_ge, S, STEP>;
  }
}

// The entry of a for loop with the translated test cond and step incr.
static run_entry for_entry(const code *cond, const code *incr) {
  if (cond == nullptr || incr == nullptr) return for_run;
  int op = cond->op;
  if (op < N_cmp_eq || op > N_cmp_ge) return for_run;
  int step = incr->run == update_run<false, N_pre_inc> || incr->run == update_run<false, N_post_inc>   ? 1
             : incr->run == update_run<false, N_pre_dec> || incr->run == update_run<false, N_post_dec> ? -1
                                                                                                      : 0;
  if (step == 0) return for_run;
  if (cond->truth == compare_number_entry<GLOBAL>(op) && !incr->param && incr->sym == cond->a->sym)
    return step > 0 ? counting_for_entry<GLOBAL, 1>(op) : counting_for_entry<GLOBAL, -1>(op);
  if (cond->truth == compare_number_entry<PARAM>(op) && incr->param && incr->slot == cond->a->slot)
    return step > 0 ? counting_for_entry<PARAM, 1>(op) : counting_for_entry<PARAM, -1>(op);
  return for_run;
}

// statements the tree runs, entered without its dispatch
static int print_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  print_statement(c->tree);
  return FLOW_NORMAL;
}

static int printf_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  printf_statement(c->tree);
  return FLOW_NORMAL;
}

static int effect_run(const code *c) {
  check_stack_depth();
  set_position(c->tree);
  eval_for_effect(c->tree);
  return FLOW_NORMAL;
}

// --- translation ---

// deeper trees are left to the tree evaluator: translation must not run out of stack
constexpr int DEPTH_LIMIT = 200;

static code *new_code(node *t) {
  if (codes_made == UINT32_MAX) alloc_or_die(SIZE_MAX / 2, "compile");  // the numbers are used up
  if (code_blocks.empty() || (codes_made & (CODE_BLOCK - 1)) == 0)
    // left uninitialised: a page is touched only once records are made in it
    code_blocks.push_back(std::unique_ptr<code[]>(new code[CODE_BLOCK]));
  code *c = &code_blocks.back()[codes_made++ & (CODE_BLOCK - 1)];
  c->sym = nullptr;
  c->n_items = 0;
  c->value = tree_value;
  c->number = value_number;
  c->truth = tree_truth;
  c->run = tree_run;
  c->tree = t;
  c->a = c->b = nullptr;
  c->op = t != nullptr ? t->kind : 0;
  c->hold = c->early = c->numeric = c->param = false;
  c->facts = 0;
  return c;
}

// c's item list from now on: n slots, to be filled by the caller
static const code **new_items(code *c, size_t n) {
  if (n == 0) return nullptr;
  const code **list;
  if (n > ITEM_BLOCK / 8) {
    item_lists.push_back(std::make_unique<const code *[]>(n));
    list = item_lists.back().get();
  } else {
    // short lists (the operands past the second among them) share blocks
    if (n > items_left) {
      item_lists.push_back(std::make_unique<const code *[]>(ITEM_BLOCK));
      items_next = item_lists.back().get();
      items_left = ITEM_BLOCK;
    }
    list = items_next;
    items_next += n;
    items_left -= n;
  }
  c->items = list;
  c->n_items = static_cast<uint32_t>(n);
  return list;
}

// c's item list from now on: the n items of list, a block from alloc_or_die
// that is kept or freed
static void adopt_items(code *c, const code **list, size_t n) {
  if (n > ITEM_BLOCK / 8) {
    grown_lists.emplace_back(list);
    c->items = list;
    c->n_items = static_cast<uint32_t>(n);
    return;
  }
  const code **kept = new_items(c, n);
  for (size_t i = 0; i < n; i++) kept[i] = list[i];
  free(list);
}

// the item list of an if without else
static const code *const no_statement[1] = {nullptr};

static void set_items(code *c, const std::vector<const code *> &items) {
  const code **list = new_items(c, items.size());
  for (size_t i = 0; i < items.size(); i++) list[i] = items[i];
}

// hand t to c from now on
static code *install_code(code *c) {
  // the record's number: its block is among the newest, made after it only for its operands
  size_t b = code_blocks.size() - 1;
  auto offset = [c](size_t block) {
    return reinterpret_cast<uintptr_t>(c) - reinterpret_cast<uintptr_t>(code_blocks[block].get());
  };
  while (offset(b) >= CODE_BLOCK * sizeof(code)) b--;
  c->tree->code_index = static_cast<uint32_t>((b << CODE_BLOCK_SHIFT) + offset(b) / sizeof(code));
  if (c->truth == tree_truth) c->truth = value_truth;
  if (c->run == tree_run) c->run = value_run;
  return c;
}

static const code *expr(node *t, int depth);

static bool is_leaf(const node *t) {
  return t->kind == N_value || t->kind == N_variable || t->kind == N_array_variable ||
         t->kind == N_param;
}

// Evaluating t stores nothing, calls nothing and converts nothing that another
// operand could observe.
static bool inert(const node *t, int depth) {
  if (t == nullptr || depth > 8) return false;
  switch (t->kind) {
    case N_value:
    case N_param: return true;
    case N_variable:
    case N_array_variable: return t != NF_var;
    case N_add:
    case N_subtract:
    case N_multiply:
    case N_divide:
    case N_remainder:
    case N_power: return inert(t->left, depth + 1) && inert(t->right, depth + 1);
    case N_negate: return inert(t->left, depth + 1);
    default: return false;
  }
}

// The value of t is always a temporary of its own (or a plain number): taking
// its number early cannot be observed.
static bool fresh(const node *t) {
  switch (t->kind) {
    case N_add:
    case N_subtract:
    case N_multiply:
    case N_divide:
    case N_remainder:
    case N_power:
    case N_negate:
    case N_cmp_eq:
    case N_cmp_ne:
    case N_cmp_lt:
    case N_cmp_gt:
    case N_cmp_le:
    case N_cmp_ge:
    case N_logical_and:
    case N_logical_or:
    case N_logical_not:
    case N_user_call:
    case N_post_inc:
    case N_post_dec: return true;
    case N_builtin_call: return t->routine == do_length || t->routine == do_index;
    case N_value: return (t->flags & F_NUMBER) != 0;
    default: return false;
  }
}

// the number of expressions in an argument list, each present
static size_t argument_count(const node *list) {
  size_t n = 0;
  for (; list != nullptr; list = list->right, n++)
    if (list->kind != N_expr_chain || list->left == nullptr) return 0;
  return n;
}

// a string constant of ASCII bytes only (its string form is itself)
static bool ascii_constant(const node *t) {
  if (t->kind != N_value || (t->flags & (F_NUMBER | F_STRING)) != F_STRING) return false;
  for (size_t i = 0; i < t->string_length; i++)
    if (static_cast<unsigned char>(t->string[i]) >= 0x80) return false;
  return true;
}

static const code *leaf(node *t) {
  if (t->kind != N_value) {
    auto known = leaf_codes.find(t);
    if (known != leaf_codes.end()) return known->second;
  }
  code *c = new_code(t);
  if (t->kind != N_value) leaf_codes.emplace(t, c);
  switch (t->kind) {
    case N_value:
      c->value = constant_value;
      c->sym = t;
      if (t->flags & F_NUMBER) {
        c->number = constant_number;
      } else {
        c->number = constant_convert;
      }
      c->truth = value_truth;
      break;
    case N_variable:
    case N_array_variable:
      if (t == NF_var) {
        c->value = nf_value;
        c->number = nf_number;
        c->truth = value_truth;
        break;
      }
      c->value = variable_value;
      c->number = variable_number;
      c->sym = t;
      c->truth = value_truth;
      break;
    case N_param:
      c->value = param_value;
      c->number = param_number;
      c->slot = t->param_slot;
      c->param = true;
      c->truth = value_truth;
      break;
    default: break;
  }
  c->run = tree_run;
  return c;
}

// The operands of an early operator t, in the shapes its entry reads.
static void early_operands(code *c, node *t, int depth) {
  node *l = t->left, *r = t->right;
  switch (shape_of(l)) {
    case CONSTANT: c->ka = l->number; break;
    case GLOBAL: c->an = l; break;
    case PARAM: c->aslot = l->param_slot; break;
    default: c->a = expr(l, depth + 1); break;
  }
  switch (shape_of(r)) {
    case CONSTANT: c->kb = r->number; break;
    case GLOBAL: c->bn = r; break;
    case PARAM: c->bslot = r->param_slot; break;
    default: c->b = expr(r, depth + 1); break;
  }
}

static void list_exprs(node *list, int depth) {
  if (list == nullptr) return;
  if (list->kind != N_expr_chain) {
    expr(list, depth);
    return;
  }
  for (; list != nullptr; list = list->right) expr(list->left, depth);
}

// true when exec_flow runs t as an expression statement
static bool expression_statement(const node *t) {
  switch (t->kind) {
    case N_value:
    case N_variable:
    case N_array_variable:
    case N_param:
    case N_function_def:
    case N_stmt_chain:
    case N_if:
    case N_while:
    case N_do:
    case N_for:
    case N_for_in:
    case N_break:
    case N_continue:
    case N_print:
    case N_printf:
    case N_next:
    case N_nextfile:
    case N_exit:
    case N_return:
    case N_rule_chain:
    case N_rule: return false;
    default: return true;
  }
}

// An untranslated node: its children are translated for their own sake.
// Used as a statement it is still run without exec_flow's dispatch.
static const code *fallback(node *t, int depth) {
  code *c = new_code(t);
  if (t->kind == N_print) c->run = print_run;
  if (t->kind == N_printf) c->run = printf_run;
  if (expression_statement(t)) c->run = effect_run;
  if (depth > DEPTH_LIMIT) return c;
  depth++;
  switch (t->kind) {
    case N_print:
    case N_printf:
      list_exprs(t->left, depth);
      if (t->right != nullptr) expr(t->right->left, depth);
      break;
    case N_exit: expr(t->left, depth); break;
    case N_delete:
      list_exprs(t->right, depth);
      break;
    case N_element_ref:
    case N_membership: list_exprs(t->right, depth); break;
    case N_getline:
      expr(t->left, depth);
      if (t->right != nullptr) expr(t->right->left, depth);
      break;
    case N_builtin_call: list_exprs(t->args, depth); break;
    case N_user_call: list_exprs(t->left, depth); break;
    case N_sub:
    case N_gsub:
      list_exprs(t->left, depth);
      expr(t->right, depth);
      break;
    case N_match_call:
    case N_regex_match:
    case N_regex_nomatch:
    case N_store:
    case N_store_add:
    case N_store_subtract:
    case N_store_multiply:
    case N_store_divide:
    case N_store_remainder:
    case N_store_power:
    case N_concatenate:
      expr(t->left, depth);
      expr(t->right, depth);
      break;
    case N_pre_inc:
    case N_pre_dec:
    case N_post_inc:
    case N_post_dec: expr(t->left, depth); break;
    case N_range:
      expr(t->pair->left, depth);
      expr(t->pair->right, depth);
      break;
    case N_for_in: stmt(t->left, depth); break;
    default: break;
  }
  return c;
}

static bool arithmetic_kind(int k) {
  return k == N_add || k == N_subtract || k == N_multiply || k == N_divide || k == N_remainder ||
         k == N_power;
}

static bool compare_kind(int k) { return k >= N_cmp_eq && k <= N_cmp_ge; }

static bool store_target(const node *t) {
  // stores into FS and RS under --csv go through get_lvalue, which warns
  return (t->kind == N_variable || t->kind == N_array_variable || t->kind == N_param) && t != NF_var &&
         !(csv_mode && (t == FS_var || t == RS_var));
}

// the variable or parameter a store into t resolves
static void set_target(code *c, const node *t) {
  if (t->kind == N_param) {
    c->slot = t->param_slot;
    c->param = true;
  } else {
    c->sym = const_cast<node *>(t);
  }
}

// the leftmost term of a concatenation chain
static const node *first_term(const node *t) {
  while (t->kind == N_concatenate) t = t->left;
  return t;
}

static bool array_operand(const node *a) {
  return a->kind == N_variable || a->kind == N_array_variable || a->kind == N_param;
}

// The store t = l op r is translated as one record: the operator's numbers may
// be taken early and its position is the store's.
static bool fused_operator(const node *t) {
  const node *r = t->right;
  return arithmetic_kind(r->kind) && (fresh(r->left) || inert(r->right, 0)) &&
         r->source_line == t->source_line && r->source_file == t->source_file;
}

// An element reference or membership test t: the array and the subscripts resolved.
static code *element_code(node *t, int depth) {
  code *c = new_code(t);
  node *array = t->left;
  if (array->kind == N_param) {
    c->slot = array->param_slot;
    c->param = true;
  } else {
    c->sym = array;
  }
  node *subs = t->right;
  if (subs->kind != N_expr_chain)
    c->a = expr(subs, depth + 1);
  else if (subs->right == nullptr)
    c->a = expr(subs->left, depth + 1);
  else
    list_exprs(subs, depth + 1);
  return c;
}

static bool element_target(const node *t) {
  return t->kind == N_element_ref && t->right != nullptr && array_operand(t->left);
}

// the record of a target element reference, translated once
static const code *element_target_code(node *t, int depth) {
  if (const code *done = compiled_form(t)) return done;
  code *c = element_code(t, depth);
  c->value = element_value;
  return install_code(c);
}

static const code *expr(node *t, int depth) {
  if (t == nullptr) return nullptr;
  if (is_leaf(t)) return leaf(t);
  if (depth > DEPTH_LIMIT) return new_code(t);
  if (const code *done = compiled_form(t)) return done;
  int k = t->kind;
  code *c;
  if (arithmetic_kind(k)) {
    c = new_code(t);
    c->hold = !reads_only(t->right);
    c->early = fresh(t->left) || inert(t->right, 0);
    c->value = arith_value;
    c->number = arith_number;
    c->numeric = true;
    if (c->early) {
      early_operands(c, t, depth);
      pick_early<false>(c, k, shape_of(t->left), shape_of(t->right));
    } else {
      c->a = expr(t->left, depth + 1);
      c->b = expr(t->right, depth + 1);
    }
  } else if (k == N_negate) {
    c = new_code(t);
    c->a = expr(t->left, depth + 1);
    c->value = negate_value;
    c->number = negate_number;
    c->numeric = true;
  } else if (compare_kind(k)) {
    c = new_code(t);
    c->a = expr(t->left, depth + 1);
    c->hold = !reads_only(t->right);
    if (t->right->kind == N_value && (t->right->flags & F_NUMBER) &&
        (t->left->kind == N_variable || t->left->kind == N_param) && t->left != NF_var) {
      // the constant needs no record: its node and its number
      c->truth = t->left->kind == N_variable ? compare_number_entry<GLOBAL>(k) : compare_number_entry<PARAM>(k);
      c->sym = t->right;
      c->kb = t->right->number;
    } else {
      c->b = expr(t->right, depth + 1);
      auto plain_number = [](const code *x, const node *e) {
        return x->numeric || (e->kind == N_value && (e->flags & F_NUMVAL));
      };
      c->truth = plain_number(c->a, t->left) && plain_number(c->b, t->right) ? compare_entry<true>(k)
                                                                           : compare_entry<false>(k);
    }
    c->value = truth_value;
    c->number = truth_number;
    c->numeric = true;
  } else if (k == N_logical_and || k == N_logical_or || k == N_logical_not) {
    c = new_code(t);
    c->a = expr(t->left, depth + 1);
    if (k != N_logical_not) c->b = expr(t->right, depth + 1);
    c->truth = k == N_logical_and ? and_truth : k == N_logical_or ? or_truth : not_truth;
    c->value = truth_value;
    c->number = truth_number;
    c->numeric = true;
  } else if (k == N_conditional) {
    c = new_code(t);
    c->a = expr(t->left, depth + 1);
    c->b = expr(t->right->left, depth + 1);
    set_items(c, {expr(t->right->right, depth + 1)});
    c->value = conditional_value;
    c->number = conditional_number;
  } else if (k == N_concatenate) {
    c = new_code(t);
    // the terms, leftmost first, when every one after the first only reads
    std::vector<node *> terms;
    node *inner = t;
    for (; inner->kind == N_concatenate && terms.size() < CHAIN_MAX; inner = inner->left)
      terms.push_back(inner->right);
    bool chain = inner->kind != N_concatenate;
    for (node *term : terms) chain = chain && reads_only(term);
    if (chain) {
      terms.push_back(inner);
      std::vector<const code *> items;
      for (size_t i = terms.size(); i-- > 0;) items.push_back(expr(terms[i], depth + 1));
      set_items(c, items);
      // a third or later term that may split the record
      for (size_t i = 0; i + 2 < terms.size(); i++)
        c->hold = c->hold || terms[i]->kind == N_field_ref ||
                  (terms[i]->kind == N_variable && terms[i] == NF_var);
      // the tree sets the innermost node's position last before the terms
      node *innermost = t;
      while (innermost->left->kind == N_concatenate) innermost = innermost->left;
      c->an = innermost;
      c->value = concat_chain_value;
      return install_code(c);
    }
    c->a = expr(t->left, depth + 1);
    c->b = expr(t->right, depth + 1);
    c->hold = !reads_only(t->right);
    c->value = concat_pair_value;
  } else if (element_target(t)) {
    c = element_code(t, depth);
    c->value = element_value;
  } else if (k == N_membership && t->right != nullptr && array_operand(t->left)) {
    c = element_code(t, depth);
    c->truth = member_truth;
    c->value = truth_value;
    c->number = truth_number;
    c->numeric = true;
  } else if (k == N_store && (store_target(t->left) || element_target(t->left)) && append_shape(t) != nullptr) {
    c = new_code(t);
    const node *first = append_shape(t);
    expr(t->right, depth + 1);  // the whole chain, for the plain store
    std::vector<node *> terms;
    for (node *chain = t->right; chain != first; chain = chain->left) terms.push_back(chain->right);
    std::vector<const code *> items;
    for (size_t i = terms.size(); i-- > 0;) items.push_back(expr(terms[i], depth + 1));
    set_items(c, items);
    if (t->left->kind == N_element_ref) {
      c->a = element_target_code(t->left, depth + 1);
      c->value = append_store_value<true>;
    } else {
      // (the item list takes the word of the resolved target)
      if (t->left->kind == N_param) {
        c->bslot = t->left->param_slot;
        c->param = true;
      } else {
        c->bn = t->left;
      }
      c->value = append_store_value<false>;
    }
  } else if (k == N_store && element_target(t->left) && t->right->kind != N_concatenate) {
    // (a concatenation may append to the element in place: the tree decides)
    c = new_code(t);
    c->b = expr(t->right, depth + 1);
    c->a = element_target_code(t->left, depth + 1);
    c->hold = !reads_only(t->left);
    c->value = element_store_value;
  } else if (((k >= N_pre_inc && k <= N_post_dec) || (k >= N_store_multiply && k <= N_store_subtract) ||
              k == N_store_power) &&
             element_target(t->left) && ((k >= N_pre_inc && k <= N_post_dec) || reads_only(t->right))) {
    // (a right side that may store or release is evaluated with the subscript held: the tree does that)
    c = new_code(t);
    if (k < N_pre_inc || k > N_post_dec) c->b = expr(t->right, depth + 1);
    c->a = element_target_code(t->left, depth + 1);
    c->value = update_value<true>;
    c->run = update_run_entry<true>(k);
  } else if (k == N_store && store_target(t->left) &&
             !(t->right->kind == N_concatenate && names_target(first_term(t->right), t->left))) {
    c = new_code(t);
    set_target(c, t->left);
    node *r = t->right;
    if (depth < DEPTH_LIMIT && fused_operator(t)) {
      // the operator needs no record of its own
      early_operands(c, r, depth + 1);
      pick_early<true>(c, r->kind, shape_of(r->left), shape_of(r->right));
    } else if (r->kind == N_value) {
      c->an = r;  // the constant needs no record
      c->value = store_constant_value;
    } else {
      c->b = expr(r, depth + 1);
      c->value = store_value;
    }
  } else if (((k >= N_pre_inc && k <= N_post_dec) || (k >= N_store_multiply && k <= N_store_subtract) ||
              k == N_store_power) &&
             store_target(t->left)) {
    c = new_code(t);
    if (k < N_pre_inc || k > N_post_dec) c->b = expr(t->right, depth + 1);
    set_target(c, t->left);
    c->value = update_value<false>;
    c->run = update_run_entry<false>(k);
  } else if (k == N_field_ref && t->left->kind == N_value && (t->left->flags & F_NUMBER) &&
             t->left->number >= 0 && t->left->number < 1e15) {
    c = new_code(t);
    c->slot = static_cast<size_t>(t->left->number);
    c->value = field_value;
  } else if (k == N_field_ref) {
    c = new_code(t);
    c->a = expr(t->left, depth + 1);
    c->value = field_at_value;
  } else if (k == N_builtin_call && t->routine == do_length && t->args != nullptr && t->args->right == nullptr &&
             t->args->left != nullptr) {
    c = new_code(t);
    c->a = expr(t->args->left, depth + 1);
    c->value = length_value;
    c->number = length_number;
    c->numeric = true;
  } else if (k == N_builtin_call && t->routine == do_length && t->args == nullptr) {
    c = new_code(t);
    c->value = record_length_value;
    c->number = record_length_number;
    c->numeric = true;
  } else if (k == N_builtin_call && t->routine == do_index && argument_count(t->args) == 2) {
    node *s = t->args->left, *x = t->args->right->left;
    c = new_code(t);
    c->a = expr(s, depth + 1);
    c->b = expr(x, depth + 1);
    c->hold = s->kind != N_value && !reads_only(x);
    c->value = index_value;
    c->number = index_number;
    c->numeric = true;
  } else if (k == N_builtin_call && t->routine == do_substr &&
             (argument_count(t->args) == 2 || argument_count(t->args) == 3)) {
    node *s = t->args->left, *m = t->args->right->left;
    node *n = t->args->right->right != nullptr ? t->args->right->right->left : nullptr;
    c = new_code(t);
    c->a = expr(s, depth + 1);
    c->b = expr(m, depth + 1);
    if (n != nullptr) set_items(c, {expr(n, depth + 1)});
    size_t f = 0;
    if (s->kind != N_value && !reads_only(m)) f |= SUBSTR_HOLD_S2;
    if (n != nullptr && s->kind != N_value && !reads_only(n)) f |= SUBSTR_HOLD_S3;
    if (n != nullptr && m->kind != N_value && !reads_only(n)) f |= SUBSTR_HOLD_M3;
    if (n == nullptr || fresh(m) || inert(n, 0)) f |= SUBSTR_EARLY_M;
    if (ascii_constant(s)) f |= SUBSTR_ASCII;
    c->facts = static_cast<uint8_t>(f);
    c->value = substr_value;
  } else if (k == N_user_call) {
    node *def = find_symbol(t->right->string);
    if (def == nullptr || def->kind != N_function_def) return fallback(t, depth);
    c = new_code(t);
    c->an = def;
    size_t params = def->left->param_slot;
    std::vector<const code *> args;
    for (node *cell = t->left; cell != nullptr; cell = cell->right) {
      const code *arg = expr(cell->left, depth + 1);
      if (args.size() < params) args.push_back(arg);
      else c->hold = true;  // surplus arguments: warned about, not evaluated
    }
    set_items(c, args);
    c->b = nullptr;  // the body's record, from the first call on (call_body)
    c->value = call_value;
    c->number = call_number;
  } else {
    return fallback(t, depth);
  }
  return install_code(c);
}

static const code *stmt(node *t, int depth) {
  if (t == nullptr) return nullptr;
  if (depth > DEPTH_LIMIT) return new_code(t);
  if (const code *done = compiled_form(t)) return done;
  code *c;
  switch (t->kind) {
    case N_stmt_chain:
    {
      c = new_code(t);
      // One pass over the cells, which lie far apart in a long chain.  (The
      // shape keeps chains uniform; a last cell that is no chain is a statement.)
      size_t n = 0, cap = 16;
      auto *list = static_cast<const code **>(alloc_or_die(cap * sizeof(const code *), "compile"));
      for (node *cell = t; cell != nullptr; cell = cell->kind == N_stmt_chain ? cell->right : nullptr) {
        if (n == cap) {
          // (a large list grows by remapping: no copy, and only the used pages count)
          cap *= 2;
          list = static_cast<const code **>(realloc_or_die(list, cap * sizeof(const code *), "compile"));
        }
        list[n++] = stmt(cell->kind == N_stmt_chain ? cell->left : cell, depth + 1);
      }
      adopt_items(c, list, n);
    }
      c->run = chain_run;
      break;
    case N_if:
      c = new_code(t);
      c->a = expr(t->left, depth + 1);
      c->b = nullptr;
      c->facts = t->right->left != nullptr ? IF_THEN_PENDING : 0;
      if (t->right->right != nullptr) {
        set_items(c, {nullptr});
        c->facts |= IF_ELSE_PENDING;
      } else {
        c->items = no_statement;
      }
      c->run = if_run;
      break;
    case N_while:
    case N_do:
      c = new_code(t);
      c->a = expr(t->left, depth + 1);
      c->b = stmt(t->right, depth + 1);
      c->run = t->kind == N_while ? while_run : do_run;
      break;
    case N_for: {
      for_header *h = t->right->header;
      c = new_code(t);
      c->a = stmt(h->init, depth + 1);
      c->b = expr(h->cond, depth + 1);
      const code *incr = stmt(h->incr, depth + 1);
      set_items(c, {incr, stmt(t->left, depth + 1)});
      c->run = for_entry(c->b, incr);
      break;
    }
    case N_return:
      c = new_code(t);
      c->a = expr(t->left, depth + 1);
      c->run = return_run;
      break;
    case N_rule_chain:
    case N_rule: return fallback(t, depth);
    default: return expr(t, depth);  // an expression statement, or one the tree runs
  }
  c->value = statement_value;
  return install_code(c);
}

void translate_statement(node *t) {
  if (t == nullptr || t->kind != N_store || !store_target(t->left) || !fused_operator(t)) return;
  // (a call could name a function defined further on: its operand waits for the whole program)
  if (shape_of(t->right->left) == ANY || shape_of(t->right->right) == ANY) return;
  expr(t, 0);
  // the record holds all the operator's tree said: its node and constant
  // operands go back to the pool, for the rest of the program's tree
  node *r = t->right;
  t->right = nullptr;
  for (node *operand : {r->left, r->right})
    if (operand->kind == N_value && operand->flags == (F_OWNED | F_NUMBER | F_NUMVAL) && r->left != r->right)
      recycle_node(operand);
  recycle_node(r);
}

static void compile_rules(node *list) {
  for (node *cell = list, *rule; (rule = next_rule(cell)) != nullptr;) {
    expr(rule->left, 0);
    if (rule->right != nullptr && rule->right->kind != N_none) stmt(rule->right, 0);
  }
}

void compile_program() {
  compile_rules(begin_rules);
  compile_rules(main_rules);
  compile_rules(end_rules);
}

const code *function_body(node *def) {
  node *body = def->right;
  if (body == nullptr) return nullptr;
  if (const code *done = compiled_form(body)) return done;
  return stmt(body, 0);
}

const code *call_body(const code *c) {
  const code *body = function_body(c->an);
  const_cast<code *>(c)->b = body;  // (the one field a record gets after it is made)
  return body;
}
