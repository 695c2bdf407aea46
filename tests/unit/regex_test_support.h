// Helpers of the regex unit tests: a compiled pattern owned by a scope, and a scope that turns search accelerators off.
#ifndef YAWK_TESTS_REGEX_TEST_SUPPORT_H
#define YAWK_TESTS_REGEX_TEST_SUPPORT_H

#include <cstdlib>
#include <string>

#include "regex/accel.h"
#include "regex/regex.h"

// A pattern compiled from text (case folded when fold), released with the scope;
// error is the compiler's message, or null.
struct pattern_holder {
  rx_pattern p{};
  const char *error = nullptr;
  pattern_holder(const std::string &text, bool fold) {
    p.code_size = 8;
    p.code = static_cast<unsigned char *>(malloc(8));
    p.fastmap = static_cast<char *>(malloc(256));
    p.fold_table = fold ? case_fold_table : nullptr;
    error = rx_compile(text.data(), text.size(), &p);
  }
  ~pattern_holder() { rx_release(&p); }
  pattern_holder(const pattern_holder &) = delete;
  pattern_holder &operator=(const pattern_holder &) = delete;
};

// Sets the parts turned off for one scope.
struct accel_setting {
  unsigned saved = rx_accel_off;
  explicit accel_setting(unsigned off) { rx_accel_off = off; }
  ~accel_setting() { rx_accel_off = saved; }
};

#endif
