// The array operations: subscripts, lookup with creation, membership, deletion, clearing and scans.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "array/integer_hash.h"
#include "array/table.h"
#include "main/dialect.h"
#include "interp/interp.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/text.h"
#include "value/node.h"
#include "value/value.h"

node *array_target(node *array) {
  if (array->kind == N_param) array = param_holder(array);
  if (array->kind == N_variable || array->kind == N_array_variable) return array;
  if (array->kind == N_function_def)
    fatal_error("function `%s' called with space between name and (,\n%s", array->var_name,
                "or used in other expression context");
  BAIL_OUT();
}

unsigned subscript_hash(node *s) {
  string_of(s);
  return text_bucket(s->string, s->string_length);
}

unsigned text_bucket(const char *p, size_t n) {
  uint16_t h = 0;
  for (size_t i = 0; i < n; i++)
    h = static_cast<uint16_t>(2 * h + static_cast<signed char>(p[i]));
  bool negative = (h & 0x8000) != 0;
  uint16_t shifted = static_cast<uint16_t>(h << 5);
  if (negative) shifted |= 0x1f;
  int32_t wide = static_cast<int16_t>(shifted);
  uint32_t u = static_cast<uint32_t>(wide) & 0x7fffffffu;
  return u % ARRAY_BUCKETS;
}

handed concat_exp(node *subs) {
  if (subs == nullptr) return operand();
  if (subs->kind != N_expr_chain) {
    operand v = operand_value(subs);
    string_of(v.get());
    return v;
  }
  operand first = operand_value(subs->left);
  string_of(first.get());
  if (subs->right == nullptr) return first;

  // the parts join in a string of our own, so that a next or exit in a
  // function a part calls leaves nothing behind; SUBSEP is read once, as a
  // part that assigns it must not pull the text away
  std::string joined(first->string, first->string_length);
  first = operand();
  node *sep_value = string_of(SUBSEP_var->held_value);
  const std::string sep(sep_value->string, sep_value->string_length);
  for (node *cell = subs->right; cell != nullptr; cell = cell->right) {
    operand v = operand_value(cell->left);
    string_of(v.get());
    joined += sep;
    joined.append(v->string, v->string_length);
  }
  return temp_string(joined.data(), joined.size());
}

// table_of without the call when the variable is an array with a table already
static inline assoc_table *table_here(node *array) {
  if (array->array_table != nullptr && array->kind == N_array_variable) return array->array_table;
  return table_of(array);
}

node *assoc_lookup(node *array, node *subscript) {
  array = array_target(array);
  assoc_table *t = table_here(array);
  string_of(subscript);
  return &table_find_or_insert(t, subscript)->cell;
}

/*
** Whole-number subscripts.  A subscript value that is a whole number of the
** 32-bit range, whose string form is (or, converted now, would be) its plain
** digits, is kept as KEY_INTEGER: it is found from its number and digits
** without the string conversion and the checks of the general lookup.  The
** value still gets the string form the general lookup would have cached in
** it (a temporary, released right after, needs none).
*/
struct integer_key {
  int32_t v;
  size_t len;
  char digits[12];
};

// "00" to "99"
static constexpr auto digit_pairs = [] {
  std::array<char, 200> d{};
  for (int i = 0; i < 100; i++) {
    d[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    d[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return d;
}();

static bool integer_subscript(node *s, integer_key &k) {
  if (!number_current(s)) return false;
  double x = s->number;
  if (!(x >= INT32_MIN && x <= INT32_MAX)) return false;
  int32_t v = static_cast<int32_t>(x);
  if (static_cast<double>(v) != x || (v == 0 && std::signbit(x))) return false;
  // there a negative number is looked up by its text
  if (v < 0 && rules.subscripts_are_strings) return false;
  // the digits two at a time from the end of a scratch block, then moved
  // to the front of k.digits by one fixed-size copy
  char buf[24] = {};
  char *q = buf + 12;
  uint32_t u = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  while (u >= 100) {
    q -= 2;
    memcpy(q, &digit_pairs[(u % 100) * 2], 2);
    u /= 100;
  }
  if (u >= 10) {
    q -= 2;
    memcpy(q, &digit_pairs[u * 2], 2);
  } else {
    *--q = static_cast<char>('0' + u);
  }
  if (v < 0) *--q = '-';
  size_t len = static_cast<size_t>(buf + 12 - q);
  memcpy(k.digits, q, sizeof k.digits);
  k.digits[len] = '\0';
  k.len = len;
  k.v = v;
  if (s->flags & F_STRING) return s->string_length == len && memcmp(s->string, k.digits, len) == 0;
  // a conversion now gives the plain digits, and looks at nothing else
  node *ofmt = OFMT_var != nullptr ? OFMT_var->held_value : nullptr;
  if (ofmt == nullptr || !(ofmt->flags & F_STRING)) return false;
  if (!rules.exact_integers && !(ofmt->string_length == 4 && memcmp(ofmt->string, "%.6g", 4) == 0))
    return false;
  if (!(s->flags & F_TEMPORARY)) {
    s->string = text_copy(k.digits, len, "force_string");
    s->string_length = len;
    s->flags |= F_STRING;
  }
  return true;
}

node *element_lookup(node *array, node *s) {
  integer_key k;
  if (!integer_subscript(s, k)) return assoc_lookup(array, s);
  array = array_target(array);
  assoc_table *t = table_here(array);
  unsigned b = text_bucket(k.digits, k.len);
  uint64_t h = integer_hash_inline(k.v);
  element *e = table_find_integer(t, s, k.digits, k.len, k.v, b, h);
  if (e == nullptr) e = table_insert_integer(t, k.digits, k.len, b, h);
  return &e->cell;
}

int element_member(node *array, node *s) {
  array = array_target(array);
  assoc_table *t = array->array_table;
  integer_key k;
  element *e;
  if (integer_subscript(s, k)) {
    unsigned b = text_bucket(k.digits, k.len);
    e = table_find_integer(t, s, k.digits, k.len, k.v, b, integer_hash_inline(k.v));
  } else {
    string_of(s);
    e = table_find_value(t, s);
  }
  return e != nullptr;
}

// the element named by a subscript expression, or null; the table may be absent
static element *find_by_expression(assoc_table *t, node *subs) {
  operand s = concat_exp(subs);
  return table_find_value(t, s.get());
}

int array_member(node *array, node *subs) {
  array = array_target(array);
  if (array->array_table == nullptr) return 0;
  return find_by_expression(array->array_table, subs) != nullptr;
}

void array_delete(node *array, node *subs) {
  array = array_target(array);
  assoc_table *t = array->array_table;
  if (t == nullptr) return;
  element *e = find_by_expression(t, subs);
  if (e != nullptr) table_remove(t, e);
}

void array_clear(node *array) {
  array = array_target(array);
  if (array->array_table != nullptr) table_clear(array->array_table);
}

void array_discard(node *array) {
  assoc_table *t = array->array_table;
  if (t == nullptr || t->scans != nullptr) return;
  table_free(t);
  array->array_table = nullptr;
}

size_t array_length(node *array) {
  array = array_target(array);
  return array->array_table ? array->array_table->count : 0;
}

static void scan_unlink(assoc_scan_state *s) {
  if (s->prev_scan != nullptr)
    s->prev_scan->next_scan = s->next_scan;
  else
    s->table->scans = s->next_scan;
  if (s->next_scan != nullptr) s->next_scan->prev_scan = s->prev_scan;
  free(s);
}

assoc_scan_state *assoc_scan(node *array) {
  array = array_target(array);
  assoc_table *t = array->array_table;
  if (t == nullptr) return nullptr;
  auto *s = static_cast<assoc_scan_state *>(alloc_or_die(sizeof(assoc_scan_state), "assoc_scan"));
  s->table = t;
  s->slots_left = ARRAY_BUCKETS;
  s->slot = 0;
  s->entry = t->buckets[0];
  s->current = 0;
  s->prev_scan = nullptr;
  s->next_scan = t->scans;
  if (t->scans != nullptr) t->scans->prev_scan = s;
  t->scans = s;
  return assoc_scan_next(s);
}

assoc_scan_state *assoc_scan_next(assoc_scan_state *s) {
  if (s->slots_left == 0) {
    scan_unlink(s);
    return nullptr;
  }
  while (s->entry == 0) {
    s->slot++;
    if (--s->slots_left == 0) {
      scan_unlink(s);
      return nullptr;
    }
    s->entry = s->table->buckets[s->slot];
  }
  s->current = s->entry;
  s->entry = element_at(s->entry)->chain_next;
  return s;
}

void assoc_scan_end(assoc_scan_state *s) {
  if (s != nullptr) scan_unlink(s);
}

handed current_subscript(assoc_scan_state *s) {
  return s->current != 0 ? element_subscript(element_at(s->current)) : handed{null_string_node};
}
