// The fields of a value, laid out alike in a value record and in a value node.
#ifndef YAWK_VALUE_FIELDS_H
#define YAWK_VALUE_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A number, a text, the text's length and the flags saying which forms are
// current (F_ bits, node.h), plus the CONVFMT stamp of a converted number.
// A value record is built on it and a value node holds it at its start, so a
// pointer to these fields reaches the value part of either.
struct value_fields {
  double number;
  char *string;
  size_t string_length;
  uint8_t flags;
  uint8_t conv_stamp;
};
static_assert(std::is_trivially_copyable_v<value_fields> && std::is_standard_layout_v<value_fields>);
static_assert(sizeof(value_fields) == 32);

#endif
