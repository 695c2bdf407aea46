// The string built-ins: index, length, substr, split, tolower and toupper.
#include <cmath>
#include <cstring>

#include "main/dialect.h"
#include "array/array.h"
#include "builtin/builtin.h"
#include "interp/interp.h"
#include "io/csv.h"
#include "io/fields.h"
#include "regex/regex.h"
#include "value/chars.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

size_t index_position(node *s, node *t) {
  size_t position = 0;
  size_t tlen = t->string_length;
  if (tlen != 0) {
    const char *text = s->string;
    const char *end = text + s->string_length;
    const char *p = text;
    // the comparison stops at a NUL byte, as strncmp does
    while (p < end && (p = static_cast<const char *>(memchr(p, t->string[0], static_cast<size_t>(end - p)))) != nullptr) {
      if (strncmp(p, t->string, tlen) == 0) {
        position = static_cast<size_t>(p - text) + 1;
        break;
      }
      p++;
    }
  }
  if (position != 0 && char_mode) position = char_count(s->string, position - 1) + 1;
  return position;
}

value do_index(node *args) {
  operand s, t;
  fetch_args2(args, s, t);
  string_of(s.get());
  string_of(t.get());
  return number_value(static_cast<double>(index_position(s.get(), t.get())));
}

value do_length(node *args) {
  // an array argument counts its elements; a parameter stands for what it holds
  node *arg = args != nullptr ? args->left : nullptr;
  if (arg != nullptr && arg->kind == N_param) arg = param_holder(arg);
  if (arg != nullptr && arg->kind == N_array_variable)
    return number_value(static_cast<double>(array_length(arg)));
  operand s;
  fetch_arg1(args, s);
  size_t len = string_of(s.get())->string_length;
  if (char_mode) len = char_count(s.get()->string, len);
  return number_value(static_cast<double>(len));
}

// The byte offset in s[0..n) after its first k characters (bytes when by_bytes); n when it has fewer.
static size_t skip(const char *s, size_t n, size_t k, bool by_bytes) {
  if (by_bytes) return k < n ? k : n;
  return char_skip(s, n, k);
}

// The characters of s from the one at offset start (start < the byte length) on,
// count of them at most (all the rest when count is at least the byte length):
// null_string_node when there is none, as for every empty result.
static handed piece_of(node *s, double start, double count, bool by_bytes) {
  size_t bytes = s->string_length;
  size_t from = skip(s->string, bytes, static_cast<size_t>(start), by_bytes);
  if (from == bytes) return operand();
  size_t rest = bytes - from;
  size_t len = count >= static_cast<double>(rest) ? rest : skip(s->string + from, rest, static_cast<size_t>(count), by_bytes);
  return temp_string(s->string + from, len);
}

/*
** Only the characters up to the end of the piece are walked, never the whole
** string: a string has at most as many characters as bytes, so every bound
** past the byte length is the end of the string.
*/
handed substring(node *s, double mx, double nx, bool has_length, bool ascii) {
  bool by_bytes = ascii || !char_mode;
  double bytes = static_cast<double>(s->string_length);
  if (rules.exact_substr && !std::isnan(mx) && !std::isnan(nx)) {
    // positions i (from 1) with m <= i < m + n, on the numbers as they are
    double first = std::ceil(mx);
    double last = has_length ? std::ceil(mx + nx) - 1 : bytes;
    if (!(first >= 1)) first = 1;   // also -inf + inf
    if (!(last <= bytes)) last = bytes;
    if (!(first <= last)) return operand();
    return piece_of(s, first - 1, last - first + 1, by_bytes);
  }
  double length = has_length ? std::trunc(nx) : bytes;
  double start = std::trunc(mx) - 1;
  // a start before the string moves to its first character; the length stays
  if (!(start >= 0)) start = 0;
  if (start >= bytes || !(length > 0)) return operand();
  return piece_of(s, start, length, by_bytes);
}

value do_substr(node *args) {
  operand s, m, n;
  int got = fetch_args3(args, s, m, n);
  string_of(s.get());
  double mx = number_of(m.get());
  double nx = got == 3 ? number_of(n.get()) : 0;
  return take_value(substring(s.get(), mx, nx, got == 3, false));
}

// store piece n of a split as the string element n of the array
static void split_store(size_t n, const char *text, size_t len, node *array) {
  put_text(element_lookup(array, operand(temp_number(static_cast<double>(n))).get()), text, len, F_STRNUM);
}

// an array clear could release the value an expression returned
static bool survives_clear(node *expr) {
  return expr == nullptr || expr->kind == N_value || expr->kind == N_variable ||
         expr->kind == N_param || expr->kind == N_field_ref;
}

value do_split(node *args) {
  operand s, sep;
  node *target = nullptr;
  int got = fetch_split_args(args, s, &target, sep);
  string_of(s.get());
  // a regex literal separates by its own pattern
  node *sep_regex = nullptr;
  if (got == 3 && sep.get()->kind == N_regex_const) {
    sep_regex = sep.release();
  }
  const char *sep_text = nullptr;
  if (sep_regex == nullptr) sep_text = got == 3 ? string_of(sep.get())->string : current_fs_chars();

  node *array = target;
  if (array != nullptr && array->kind == N_param) array = param_holder(array);
  if (array == nullptr || (array->kind != N_variable && array->kind != N_array_variable))
    fatal_error("second argument of split is not a variable");

  // the string or the separator may be an element of this very array
  if (!survives_clear(args->left)) s.secure();
  if (got == 3 && sep_regex == nullptr && !survives_clear(args->right->right->left)) {
    sep.secure();
    sep_text = sep.get()->string;
  }
  array_clear(array);

  node *text = s.get();
  const char *cursor = text->string;
  size_t count;
  if (sep_regex != nullptr)
    count = split_by_pattern(&cursor, text->string_length, constant_pattern(sep_regex), split_store, array);
  else if (got != 3 && csv_mode)
    count = csv_split(SPLIT_LIMIT_ALL, &cursor, text->string_length, split_store, split_store, array);
  else
    count = split_fields(SPLIT_LIMIT_ALL, text->string, &cursor, text->string_length, sep_text, split_store, array);
  return number_value(static_cast<double>(count));
}

// a converted copy of the argument: bytes from..from+25 shifted by delta
static value change_case(node *args, char from, int delta) {
  operand s;
  fetch_arg1(args, s);
  string_of(s.get());
  value result = string_value(s.get()->string, s.get()->string_length);
  char *p = result.string;
  for (size_t i = 0; i < result.string_length; i++) {
    if (p[i] >= from && p[i] <= from + 25) p[i] = static_cast<char>(p[i] + delta);
  }
  return result;
}

value do_tolower(node *args) { return change_case(args, 'A', 32); }

value do_toupper(node *args) { return change_case(args, 'a', -32); }
