// The text-index hash of a whole number's plain digits, computed from the number.
#ifndef YAWK_ARRAY_INTEGER_HASH_H
#define YAWK_ARRAY_INTEGER_HASH_H

#include <cstdint>

// integer_hash (table.h), inline for the lookups that make many of them
inline uint64_t integer_hash_inline(int32_t v) {
  // neighbouring whole numbers share a run of eight slots, so that filling
  // or reading an array in order stays within a few cache lines
  uint64_t digits = static_cast<uint32_t>(v);
  uint64_t g = digits >> 3;
  g *= 0x9e3779b97f4a7c15ULL;
  g ^= g >> 29;
  g *= 0xbf58476d1ce4e5b9ULL;
  g ^= g >> 32;
  return (g & ~uint64_t(7)) | (digits & 7);
}

#endif
