// The value record: a number, a share of a text block and the flags saying which forms are current.
#ifndef YAWK_VALUE_RECORD_H
#define YAWK_VALUE_RECORD_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "value/fields.h"
#include "value/node.h"
#include "value/operand.h"
#include "value/text.h"

/*
** A value kept by whoever holds it, with no node behind it.  Its fields are
** the value_fields a value node starts with (number, string, string_length,
** flags, conv_stamp), so the conversions are one implementation for both
** forms (value.h).  Where F_STRING is set the string is a text block the
** value has a share of: a copy shares it, a move takes it over, and the
** value lets go of it when it goes.  Only F_NUMBER, F_STRING, the class bits
** and conv_stamp are used; a new value is the uninitialized one.
*/
struct value : value_fields {
  // with F_STRING the string is a text block of its own share; else unused
  value() : value_fields{0, uninit_text, 0, F_NUMBER | F_STRING | F_UNINIT, CONV_STAMP_UNKNOWN} {}
  value(const value &v) : value_fields(v) {
    if (flags & F_STRING) text_share(string);
  }
  value(value &&v) noexcept : value_fields(v) {
    v.flags = 0;  // the text is this one's now
  }
  value &operator=(const value &v) {
    if (v.flags & F_STRING) text_share(v.string);  // first: v may share this one's text
    drop_text();
    value_fields::operator=(v);
    return *this;
  }
  value &operator=(value &&v) noexcept {
    if (this != &v) {
      drop_text();
      value_fields::operator=(v);
      v.flags = 0;
    }
    return *this;
  }
  ~value() { drop_text(); }

 private:
  void drop_text() {
    if (flags & F_STRING) text_drop(string);
  }
};
static_assert(sizeof(value) == sizeof(value_fields) && std::is_standard_layout_v<value>);

// True when the string of a value (F_STRING set) is a text block it has a
// share of: always for a value record; for a node, unless it only points at
// its text (the record in the input buffer, a frame's number slot).
inline bool owns_text(const value &) { return true; }
inline bool owns_text(const node &n) { return (n.flags & (F_OWNED | F_TEMPORARY)) != 0; }

// A value holding nothing: no form is current and it shares no text, so it
// is the same value as none other.
inline value no_value() {
  value v;
  v.flags = 0;
  return v;
}

// The number x as a value.
inline value number_value(double x) {
  value v;
  v.number = x;
  v.flags = F_NUMBER | F_NUMVAL;
  return v;
}

// A value with a new text of its own holding s[0..len) (a plain string).
value string_value(const char *s, size_t len);

// A copy of the value node n for a new holder: an own text is shared, text
// n only points at is copied.
value value_of(const node &n);

// A new temporary value node holding v; v's text goes with it.
inline operand temp_node(value &&v) {
  node *n = newnode(N_value);
  n->number = v.number;
  n->string = (v.flags & F_STRING) ? v.string : nullptr;
  n->string_length = (v.flags & F_STRING) ? v.string_length : 0;
  n->flags = static_cast<uint8_t>(F_OWNED | F_TEMPORARY | (v.flags & (F_NUMBER | F_STRING | F_CLASS)));
  n->conv_stamp = v.conv_stamp;
  v.flags = 0;  // the text is the node's now
  return operand(n);
}

// The value of an evaluation result n, taken: a temporary's fields move into
// the record and its node goes back to the pool; a value held elsewhere is
// copied (value_of).
value take_value(operand n);

#endif
