// Unit tests of the POSIX dialect's forms: which input text is a number, and what a pattern's top level allows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "regex/ere.h"
#include "value/compare.h"

// Blanks, tabs and newlines may surround the number, but the rest must be one decimal form, with a
// digit on at least one side of the point and a digit after the exponent's letter and sign. So
// "5." and "-.5" pass, while ".", "1e+" and "1 2" do not.
TEST(LooksNumeric, DecimalFormsOnly) {
  struct row {
    const char *text;
    bool numeric;
  };
  const row rows[] = {
      {"0", true},      {" 12 ", true},  {"+1", true},    {"-.5", true},   {"5.", true},
      {"1e3", true},    {"1E+3", true},  {"\t2e-2\n", true}, {".", false},  {"", false},
      {" ", false},     {"e3", false},   {"1e", false},   {"1e+", false},  {"0x1A", false},
      {"inf", false},   {"nan", false},  {"-inf", false}, {"1 2", false},  {"12abc", false},
      {"--1", false},   {"+-1", false},  {"1.2.3", false},
  };
  for (const row &r : rows) EXPECT_EQ(looks_numeric(r.text, strlen(r.text)), r.numeric) << '"' << r.text << '"';
}

TEST(EreShape, TopLevelShortcuts) {
  struct row {
    const char *pattern;
    bool literal_only, single_set, set_plus;
    const char *required;
  };
  // `required` is text that a match must contain, or empty where none is given: "ab*c" yields "a"
  // because the "b" may be absent, while "ab+c" yields "ab". It is unescaped text, so "a\\.b"
  // yields "a.b".
  const row rows[] = {
      {"abc", true, false, false, "abc"},
      {"a\\.b", true, false, false, "a.b"},
      {"[0-9]+", false, true, true, ""},
      {"[^a]", false, true, false, ""},
      {"x+", false, true, true, ""},
      {"(ab|cd)+qz", false, false, false, "qz"},
      {"foo12[0-9]bar", false, false, false, "foo12"},
      {"ab*c", false, false, false, "a"},
      {"ab+c", false, false, false, "ab"},
      {"a|b", false, false, false, ""},
      {"^abc", false, false, false, "abc"},
      {"a?", false, false, false, ""},
      {"", false, false, false, ""},
  };
  for (const row &r : rows) {
    std::string out;
    ere_shape shape;
    const char *message = nullptr;
    ASSERT_TRUE(ere_translate(r.pattern, strlen(r.pattern), out, shape, message)) << r.pattern;
    EXPECT_EQ(shape.literal_only, r.literal_only) << r.pattern;
    EXPECT_EQ(shape.single_set, r.single_set) << r.pattern;
    EXPECT_EQ(shape.set_plus, r.set_plus) << r.pattern;
    EXPECT_EQ(shape.required, r.required) << r.pattern;
  }
}

TEST(EreShape, BracketSets) {
  std::string out;
  ere_shape shape;
  const char *message = nullptr;
  // The length 16 counts the bytes left after C++ unescaping. Inside the set, the backslash and
  // the "]" after it stand for one member, "]", and do not end the set.
  ASSERT_TRUE(ere_translate("[[:digit:]a-c\\]]", 16, out, shape, message));
  ASSERT_TRUE(shape.single_set);
  for (int c = 0; c < 256; c++) {
    bool want = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'c') || c == ']';
    EXPECT_EQ(shape.set.test(static_cast<size_t>(c)), want) << c;
  }
  // The same `shape` is passed again, so this translation has to replace the set of the first
  // pattern. The set is stored already complemented, which makes bytes 0 and 255 members.
  ASSERT_TRUE(ere_translate("[^\n]", 4, out, shape, message));
  EXPECT_FALSE(shape.set.test('\n'));
  EXPECT_TRUE(shape.set.test(0));
  EXPECT_TRUE(shape.set.test(255));
}
