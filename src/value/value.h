// Constructors of value nodes and the conversions between numbers and strings.
#ifndef YAWK_VALUE_VALUE_H
#define YAWK_VALUE_VALUE_H

#include <cstddef>

#include "main/dialect.h"
#include "value/node.h"
#include "value/operand.h"
#include "value/record.h"
#include "value/text.h"

// the length that asks new_string to decode a string constant of the program text
constexpr size_t DECODE_CONSTANT = static_cast<size_t>(-1);

// A new owned number value (F_OWNED | F_NUMBER).
node *new_number(double x);

// A temporary holding the number x.
handed temp_number(double x);

// A new owned string value with its own NUL-terminated copy of s[0..len)
// (a text block of its own, flags F_OWNED | F_STRING).  With len DECODE_CONSTANT, s is the
// text of a string constant after its opening quote, up to and including the
// closing quote; its escapes are decoded first.
node *new_string(const char *s, size_t len);

// As new_string, a temporary.
handed temp_string(const char *s, size_t len);

// n, a value node just made (new_number, new_string) that nobody holds, as a
// temporary for its receiver.
inline handed made_temporary(node *n) {
  n->flags |= F_TEMPORARY;
  return handed{n};
}

// Decode the escapes of a string constant in place: text runs up to the closing
// double quote.  Returns the decoded length.  Used by new_string.
size_t decode_string_constant(char *text);

// A new temporary with a copy of v's number, text, flags and conversion
// stamp, sharing nothing with v: no store elsewhere and no later conversion of
// v can change it.  A conversion to number that a sharer of v's text made is
// taken first.
handed private_copy(node *v);

// The number of the string of n (blanks and tabs skipped, longest decimal
// prefix); caches it in n and sets F_NUMBER.  The same for a value record.
double to_number(node *n);
double to_number(value &v);

// The numeric value of a string, by the same rule as to_number.
double string_to_number(const char *s, size_t len);

// Give n the string form of its number (integer shortcut under "%.6g",
// otherwise OFMT; where the dialect says so, integral values exactly up to
// 2^53 and others with CONVFMT); sets F_STRING.  Returns n.  The same for a
// value record.
node *force_string(node *n);
value &force_string(value &v);

// Format the number x the way force_string would, into out (any length).
// Returns the length of the text written; out receives a NUL-terminated copy.
// Used where a number's text is needed without a node.
size_t number_to_text(double x, char *out, size_t out_size);

// As number_to_text, for print: where the dialect has CONVFMT, print's own
// OFMT is used instead of it (integral values exact as always).
size_t output_number_text(double x, char *out, size_t out_size);

// True when the whole NUL-terminated string is numeric: an optional minus,
// digits with an optional decimal point; no exponent, no blanks, no plus.
bool is_numeric_string(const char *s);

/*
** Cells.  Every holder (a variable, a parameter, an element, a field) keeps
** its value in a value node of its own, its cell, which no other holder
** shares and which stays at its address while the holder lives: a store
** writes into the cell, so a value read from a holder is never freed by a
** later store, only changed by it.  An element's cell and a parameter's are
** inside the element and the frame slot; a variable's is a node the
** variable points at for good; field n's is one of the field cells, which
** never move: each record makes its field n there (fields.cpp).  $0 read
** from input is the record text in place until a store gives it a cell.
** A cell owns its text (F_OWNED).
*/

// Make the value node cell the uninitialized value (a new holder's).
inline void init_cell(node *cell) {
  cell->kind = N_value;
  cell->code_index = 0;
  cell->number = 0;
  cell->string = null_string_node->string;  // (never freed: sharing it costs nothing)
  cell->string_length = 0;
  cell->flags = F_OWNED | F_NUMBER | F_STRING | F_UNINIT;
  cell->conv_stamp = CONV_STAMP_UNKNOWN;
}

// A new cell from the pool, holding the uninitialized value.
node *new_cell();

// Store v into cell: a temporary's fields move in, a value held elsewhere is
// copied (its text shared, or copied where it only points at it).  v may be
// the cell itself.
void put_value(node *cell, operand v);

// Store a copy of s[0..len) into cell: a string, of the class given (F_STRNUM
// for text from input, or 0).
void put_text(node *cell, const char *s, size_t len, uint8_t class_flags);

// Store the number x into cell.
inline void store_number(node *cell, double x) {
  if (cell->flags & F_STRING) text_drop(cell->string);
  cell->string = nullptr;
  cell->string_length = 0;
  cell->number = x;
  cell->flags = F_OWNED | F_NUMBER | F_NUMVAL;
}

// What a cell holds goes, before its holder does (a cell inside a holder).
inline void drop_cell(node *cell) {
  if (cell->flags & F_STRING) text_drop(cell->string);
  cell->flags = 0;
}

// True when the number of n is current: F_NUMBER is set, or another value
// sharing n's text has converted it (n then takes the number and F_NUMBER).
// Whether a string has been converted decides how it compares, so every
// test of a value's F_NUMBER goes through here.  For a node and a value record.
void take_sharers_number(node &n);
void take_sharers_number(value &v);
template <class V>
inline bool number_is_current(V &n) {
  if (n.flags & F_NUMBER) return true;
  if (!(n.flags & F_STRING) || !owns_text(n) || !header_of(n.string)->number_known) [[likely]]
    return false;
  take_sharers_number(n);
  return true;
}
inline bool number_current(node *n) { return number_is_current(*n); }
inline bool number_current(value &v) { return number_is_current(v); }

// True when a and b, two values of either form, share one text (made from
// one value, and neither changed since).
template <class A, class B>
inline bool same_text(const A &a, const B &b) {
  return (a.flags & b.flags & F_STRING) && a.string == b.string && owns_text(a) && owns_text(b);
}

// True when a and b are one value: the same node, or copies sharing one
// text.  Such values compare equal whatever they hold (a NaN included), and
// an element kept under a numeric subscript is found again by the very value
// it was made from.
inline bool same_value(const node *a, const node *b) { return a == b || same_text(*a, *b); }
inline bool same_value(const node *a, const value &b) { return same_text(*a, b); }
inline bool same_value(const value &a, const value &b) { return &a == &b || same_text(a, b); }

// The number of a value, converting only when it is not current.
inline double number_of(node *n) { return number_current(n) ? n->number : to_number(n); }
inline double number_of(value &v) { return number_current(v) ? v.number : to_number(v); }

// Where the dialect says so: n, a number with a string, has that string made
// again when CONVFMT has changed since it was made (integral values aside).
// Returns n.  The same for a value record.
node *refresh_conversion(node *n);
value &refresh_conversion(value &v);

// string_of for a number that has a string
node *string_of_number(node *n);
value &string_of_number(value &v);

// The value with its string form current.
inline node *string_of(node *n) {
  if (!(n->flags & F_STRING)) return force_string(n);
  if (!(n->flags & F_NUMVAL)) return n;
  return string_of_number(n);
}
inline value &string_of(value &v) {
  if (!(v.flags & F_STRING)) return force_string(v);
  if (!(v.flags & F_NUMVAL)) return v;
  return string_of_number(v);
}

#endif
