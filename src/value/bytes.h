// Copies of short byte runs made inline, by loads that stay inside both blocks.
#ifndef YAWK_VALUE_BYTES_H
#define YAWK_VALUE_BYTES_H

#include <cstddef>
#include <cstring>

// memcpy(to, from, n), with a run of 16 bytes or fewer (most fields and
// subscripts) copied by two overlapping loads and stores instead of a call.
inline void copy_bytes(char *to, const char *from, size_t n) {
  if (n > 16) {
    memcpy(to, from, n);
  } else if (n >= 8) {
    memcpy(to, from, 8);
    memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    memcpy(to, from, 4);
    memcpy(to + n - 4, from + n - 4, 4);
  } else if (n != 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

#endif
