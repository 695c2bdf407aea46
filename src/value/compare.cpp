// Comparison and truth by the class of a value (number, strnum, string, uninitialized).
#include "value/compare.h"

#include <cstring>

#include "value/node.h"
#include "value/value.h"

// Decides whether a value acts as a number or as a string, and compares or tests it accordingly.
// The flags settle numbers and the uninitialized value at once; text marked F_STRNUM is scanned by
// looks_numeric on each call, and the outcome is not stored. string_of and number_of are called
// before a string or number is used.
static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool looks_numeric(const char *text, size_t len) {
  const char *p = text, *end = text + len;
  while (p < end && is_blank(*p)) p++;
  if (p < end && (*p == '+' || *p == '-')) p++;
  const char *digits = p;
  while (p < end && is_digit(*p)) p++;
  bool some = p > digits;
  if (p < end && *p == '.') {
    p++;
    const char *fraction = p;
    while (p < end && is_digit(*p)) p++;
    // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
    some = some || p > fraction;
  }
  if (!some) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    p++;
    if (p < end && (*p == '+' || *p == '-')) p++;
    const char *exponent = p;
    while (p < end && is_digit(*p)) p++;
    // An exponent mark without digits rejects the whole text, so "1e+" is a string, not 1.
    if (p == exponent) return false;
  }
  while (p < end && is_blank(*p)) p++;
  return p == end;
}

bool compares_as_number(node *v) {
  if (v->flags & (F_NUMVAL | F_UNINIT)) return true;
  if (!(v->flags & F_STRNUM)) return false;
  string_of(v);
  return looks_numeric(v->string, v->string_length);
}

int compare_by_class(node *a, node *b) {
  if (compares_as_number(a) && compares_as_number(b)) {
    double x = number_of(a), y = number_of(b);
    return x == y ? 0 : x > y ? 1 : -1;
  }
  string_of(a);
  string_of(b);
  size_t la = a->string_length, lb = b->string_length;
  // Only the common length is compared, NUL bytes included; on a tie the shorter string sorts
  // first, so "ab" comes before "abc".
  int c = memcmp(a->string, b->string, la < lb ? la : lb);
  if (c != 0) return c < 0 ? -1 : 1;
  return la == lb ? 0 : la < lb ? -1 : 1;
}

bool truth_by_class(node *v) {
  if (v->flags & F_UNINIT) return false;
  if (v->flags & F_NUMVAL) return number_of(v) != 0;
  if (v->flags & F_STRNUM) {
    string_of(v);
    // Input text " 0 " is false by its value, while "0x" fails the scan and is true for being
    // non-empty.
    if (looks_numeric(v->string, v->string_length)) return number_of(v) != 0;
    return v->string_length != 0;
  }
  string_of(v);
  return v->string_length != 0;
}
