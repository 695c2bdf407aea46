// Unit tests of the format engine: specifications, conversions, filling and argument use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "main/dialect.h"
#include "builtin/builtin.h"
#include "main/globals.h"
#include "value/node.h"
#include "value/value.h"

#include "builtin_args.h"

namespace {

std::string sprintf_of(const std::vector<arg> &args) {
  value result = format_values(arg_list(args));
  EXPECT_EQ(result.flags, F_STRING);
  EXPECT_EQ(result.string[result.string_length], '\0');
  return std::string(result.string, result.string_length);
}

struct FormatTest : ::testing::Test {
  void SetUp() override {
    if (null_string_node == nullptr) init_null_string_node();
    rules = default_dialect;
  }
};

struct format_case {
  std::vector<arg> args;  // the format first
  std::string expected;
};

TEST_F(FormatTest, SpecificationsAndConversions) {
  const std::vector<format_case> cases = {
      // %% and specifications that are copied unchanged without taking an argument
      {{"100%%"}, "100%"},
      {{"%5%"}, "%"},
      {{"%-5%|%d", 7}, "%|7"},
      {{"ends in %"}, "ends in %"},
      {{"ends in %-5"}, "ends in %-5"},
      {{"%q|%5k|%#5y|%d", 3}, "%q|%5k|%#5y|3"},
      {{"%##x|%#x", 255}, "%##x|0xff"},
      {{"%-05d|%0-5d|%d", 1}, "%-05d|%0-5d|1"},
      {{"%--5d|%0#0d|%1.2.3d|%d", 9}, "%--5d|%0#0d|%1.2.3d|9"},
      // a second '0' right after the first belongs to the width
      {{"%00d|%003d", 9, 9}, "9|009"},
      // missing arguments read as 0 and the empty string
      {{"[%d][%s][%x]"}, "[0][][0]"},
      {{"[%5s][%-3d]"}, "[     ][0  ]"},
      // %c: numbers give one byte from the low 8 bits, strings their first bytes
      {{"%c%c%c", 65, 321, "hello"}, "AAh"},
      {{"%.3c|%.9c|%3c|%-3c|", "hello", "hi", "z", 66}, "hel|hi|  z|B  |"},
      {{"%c", -191}, "A"},
      // %s: precision is a byte count, 0 means the whole string; the fill is always spaces
      {{"%.0s|%.2s|%5s|%-5s|%05s|%.10s", "abc", "abc", "abc", "abc", "abc", "abc"},
       "abc|ab|  abc|abc  |  abc|abc"},
      {{"%s %s", 12, 0.5}, "12 0.5"},
      // %d: truncation toward zero, then the low 32 bits as a signed number
      {{"%d %d %d %d %d", 3.99, -3.99, 4294967295.0, 4294967296.0, 2147483648.0},
       "3 -3 -1 0 -2147483648"},
      {{"%d %d", 4294967297.0, -2147483648.0}, "1 -2147483648"},
      {{"%d|%d", "abc", " 12xyz"}, "0|12"},
      // %u %o %x: unsigned 32 bits, lower-case digits
      {{"%u %x %o %x %u", -1, 255, 8, -1, 0}, "4294967295 ff 10 ffffffff 0"},
      {{"%x %o", 3735928559.0, 0}, "deadbeef 0"},
      // integer widths: zero fill after the sign
      {{"%05d|%5d|%-5d|", -42, -42, -42}, "-0042|  -42|-42  |"},
      {{"%5-d|%08x|%-8o|", 3, 255, 8}, "3    |000000ff|10      |"},
      {{"%050d", 1}, std::string(49, '0') + "1"},
      {{"%3d|%2d", 12345, -123}, "12345|-123"},
      // flags, width and precision in any order
      {{"%.5-3s|", "abcdef"}, "abc|"},
      {{"%l-#5d|%.3+d|", 1, 2}, "1    |+002|"},
      // e and f through the C library with the built specification
      {{"%5.2f|%.f|%e|%-8.1f|%08.3f", 3.14159, 2.7, 0, 2.5, -1.5},
       " 3.14|3|0.000000e+00|2.5     |-001.500"},
      {{"%-5.0f|%10.3e|", 2.5, 12345.678}, "2    | 1.235e+04|"},
      {{"%.0f", 1267650600228229401496703205376.0}, "1267650600228229401496703205376"},
      // g through gcvt: 13 digits by default, precision as the digit count
      {{"%g|%g|%.3g|%g|%.0g", 0.1, 100, 3.14159, 1.0 / 3, 2.0 / 3}, "0.1|100|3.14|0.3333333333333|0.6666666666667"},
      {{"%08g|%8g|%-8g|", -1.5, -1.5, 2.5}, "-00001.5|    -1.5|2.5     |"},
      {{"%g|%g", 1e20, 123456789012345.0}, "1e+20|1.234567890123e+14"},
  };
  for (const format_case &c : cases) {
    EXPECT_EQ(sprintf_of(c.args), c.expected) << "format: " << c.args[0].text;
  }
}

// conversions and flags beyond the classic set: i X E F G, '+', ' ', '#',
// integer precisions, '*' and the length modifiers
TEST_F(FormatTest, ModernConversionsAndFlags) {
  const std::vector<format_case> cases = {
      // i is d, with the same 32-bit value; X, E, F, G are the upper-case forms
      {{"%i|%i|%X|%#X", 4294967295.0, -3.99, 3735928559.0, 255}, "-1|-3|DEADBEEF|0XFF"},
      {{"%E|%F|%G|%G|%G", 1234.5, 2.5, 1e-10, 0.5, HUGE_VAL}, "1.234500E+03|2.500000|1E-10|0.5|INF"},
      // '+' and ' ' on signed conversions only; '+' wins over ' '
      {{"%+d|% d|%+ d|%+d|% i|%+u|%+x|%+s|% c", 5, 5, 5, -5, 0, 5, 255, "s", "c"},
       "+5| 5|+5|-5| 0|5|ff|s|c"},
      {{"%+.2f|% e|%+g|% g|%+g", 1.0, 1.0, 1.5, -1.5, 0}, "+1.00| 1.000000e+00|+1.5|-1.5|+0"},
      // zero fill goes after the sign or the 0x
      {{"%+06d|% 06d|%#08x|%+08.2f|%+08g|% 08g", 5, -5, 255, 1.5, 1.5, 2.5},
       "+00005|-00005|0x0000ff|+0001.50|+00001.5| 00002.5"},
      // '#': 0 before octal digits, 0x before non-zero hex, a point always for e f g
      {{"%#o|%#o|%#x|%#.3o|%#5o|", 8, 0, 0, 8, 8}, "010|0|0|010|  010|"},
      {{"%#.0e|%#.0f|%#g|%#.3g|%#.0E", 2, 2, 2, 2, 3}, "2.e+00|2.|2.000000000000|2.00|3.E+00"},
      // a precision on an integer is its least number of digits; the 0 flag then goes
      {{"%.3d|%5.3d|%-5.3d|%.3d|%05.3d|%.5x|%.2o", 7, 7, 7, -7, 7, 255, 8},
       "007|  007|007  |-007|  007|000ff|10"},
      {{"[%.0d][%.d][%5.0d][%.0x][%#.0o][%.0d]", 0, 0, 0, 0, 0, 1}, "[][][     ][][0][1]"},
      {{"%.12d|%.12x", -2147483648.0, -1}, "-002147483648|0000ffffffff"},
      // '*' takes the width or precision from the arguments, before the value
      {{"[%*d][%-*d][%*d][%*s]", 5, 42, 4, 7, -4, 7, 3, "x"}, "[   42][7   ][7   ][  x]"},
      {{"[%.*f][%*.*f][%.*s][%.*d][%.*s]", 2, 3.14159, 8, 1, 2.25, 2, "abc", 3, 5, -1, "abc"},
       "[3.14][     2.2][ab][005][abc]"},
      {{"[%0*d][%0*d][%*c]", 5, 42, -5, 42, 3, "z"}, "[00042][42   ][  z]"},
      {{"[%.*f]", -3, 2.5}, "[2.500000]"},
      {{"[%*d]", "3x", 1}, "[  1]"},
      {{"[%*d]", 4294967299.0, 1}, "[  1]"},
      // a missing argument for '*' is 0
      {{"[%*d]"}, "[0]"},
      // '*' that does not fit takes nothing: the text is copied and the arguments stay
      {{"%*5d|%5*d|%.5*d|%.**d|%**d|%d", 7}, "%*5d|%5*d|%.5*d|%.**d|%**d|7"},
      {{"%*%|%d", 7}, "%|7"},
      // length modifiers are accepted once and ignored
      {{"%hd|%hhd|%ld|%lld|%jd|%zd|%td|%Lf|%lu|%hx", 1, 2, 3, 4, 5, 6, 7, 8.5, -1, 65537},
       "1|2|3|4|5|6|7|8.500000|4294967295|10001"},
      {{"%lhd|%hhhd|%llld|%l5ld|%Lld|%jzd|%d", 9}, "%lhd|%hhhd|%llld|%l5ld|%Lld|%jzd|9"},
      // %c of a number keeps the low 8 bits
      {{"%c%c%c", 321, 65 + 256 * 7, -191}, "AAA"},
  };
  for (const format_case &c : cases) {
    EXPECT_EQ(sprintf_of(c.args), c.expected) << "format: " << c.args[0].text;
  }
}

// a huge width or precision from '*' fills like the same number written in the format
TEST_F(FormatTest, StarWidthsMatchWrittenWidths) {
  EXPECT_EQ(sprintf_of({"%*d|", 300, 1}), sprintf_of({"%300d|", 1}));
  EXPECT_EQ(sprintf_of({"%-*d|", -300, 1}), sprintf_of({"%-300d|", 1}));
  EXPECT_EQ(sprintf_of({"%.*d|", 300, 1}), std::string(299, '0') + "1|");
  EXPECT_EQ(sprintf_of({"%*.*e|", 5000, 1200, -1.5}), sprintf_of({"%5000.1200e|", -1.5}));
  EXPECT_EQ(sprintf_of({"%+05000.1200E|", 2.5}).size(), 5001u);
  EXPECT_EQ(sprintf_of({"%+05000.1200E|", 2.5}).substr(0, 2), "+0");
}

TEST_F(FormatTest, NulBytesSurviveInFormatArgumentsAndResult) {
  EXPECT_EQ(sprintf_of({"%c"}), std::string(1, '\0'));
  EXPECT_EQ(sprintf_of({"[%c]", 0}), std::string("[\0]", 3));
  EXPECT_EQ(sprintf_of({"%c", 256}), std::string(1, '\0'));
  EXPECT_EQ(sprintf_of({std::string("a\0%d\0b", 6), 5}), std::string("a\0" "5\0b", 5));
  EXPECT_EQ(sprintf_of({"<%s>", std::string("x\0y", 3)}), std::string("<x\0y>", 5));
  // a NUL inside a specification abandons it
  EXPECT_EQ(sprintf_of({std::string("%5\0d", 4), 1}), std::string("%5\0d", 4));
}

TEST_F(FormatTest, OutputGrowsPastEveryCapacity) {
  std::string long_format(500, 'x');
  long_format += "%d";
  EXPECT_EQ(sprintf_of({long_format, 7}), std::string(500, 'x') + "7");
  std::string big(100000, 'q');
  EXPECT_EQ(sprintf_of({"<%s>", big}), "<" + big + ">");
  EXPECT_EQ(sprintf_of({"%300d|", 1}), std::string(299, ' ') + "1|");
  EXPECT_EQ(sprintf_of({"%300.2f|", 1.0}), std::string(296, ' ') + "1.00|");
  EXPECT_EQ(sprintf_of({"%f", 1e300}).size(), 308u);
  // a small result after a large one
  EXPECT_EQ(sprintf_of({"%s", "ok"}), "ok");
}

// e and f whose width or precision is too large to give to the C library's
// sprintf as they stand: the same bytes it would give
TEST_F(FormatTest, WideFloatsMatchTheLibrary) {
  const char *formats[] = {"%05000e|", "%05000f|", "%-5000.3e|", "%5000.1200f|",
                           "%.1300e|", "%05000.1500f|", "%-.1200e|", "%.1101f|"};
  const double values[] = {-1.5, 0.0, -0.0, 1e300, 4.9e-324, 123.456, HUGE_VAL, -HUGE_VAL, NAN};
  std::vector<char> want(8000);
  for (const char *f : formats) {
    for (double v : values) {
      int n = snprintf(want.data(), want.size(), f, v);
      ASSERT_GT(n, 0);
      EXPECT_EQ(sprintf_of({f, v}), std::string(want.data(), static_cast<size_t>(n)))
          << "format: " << f << " value: " << v;
    }
  }
}

// f with a short precision is written without the C library: it must round
// every value, ties and signs included, exactly as the library does
TEST_F(FormatTest, ShortFixedMatchesTheLibrary) {
  const char *formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%8.2f|", "%-8.2f|", "%08.2f",
                           "%+.2f", "% .3f", "%+08.1f", "%-+9.3F|", "%1.0f", "%.2F"};
  std::vector<double> values = {0.0, -0.0, 0.125, 0.375, 2.5, 3.5, -2.5, 0.005, 0.0005, 1.005,
                                -0.001, 999.9995, 1e14 + 0.5, 999999999999999.0, 9.5e14, 1e15,
                                -1e15, 1e300, 4.9e-324, HUGE_VAL, NAN};
  std::mt19937_64 rng(3);
  for (int i = 0; i < 20000; i++) {
    double scale = std::pow(10.0, static_cast<int>(rng() % 30) - 12);
    double v = static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000) / 8.0 * scale;
    values.push_back(v);
    values.push_back(std::nextafter(v, 0.0));
  }
  char want[512];
  for (const char *f : formats) {
    for (double v : values) {
      int n = snprintf(want, sizeof want, f, v);
      ASSERT_GT(n, 0);
      ASSERT_EQ(sprintf_of({f, v}), std::string(want, static_cast<size_t>(n)))
          << "format: " << f << " value: " << v;
    }
  }
}

TEST_F(FormatTest, ExtraArgumentsAreIgnored) {
  EXPECT_EQ(sprintf_of({"%d-%d", 1, 2, 3, "four"}), "1-2");
  EXPECT_EQ(sprintf_of({"plain", 1}), "plain");
  EXPECT_EQ(sprintf_of({""}), "");
}

TEST_F(FormatTest, NumberWithStringFormStaysNumericForC) {
  // a number whose string form is current stays numeric for %c
  node *n = new_number(66);
  force_string(n);
  node *cell = newnode(N_expr_chain);
  cell->left = new_string("%c%s", 4);
  cell->right = newnode(N_expr_chain);
  cell->right->left = n;
  node *second = newnode(N_expr_chain);
  second->left = n;
  second->right = nullptr;
  cell->right->right = second;
  value result = format_values(cell);
  EXPECT_EQ(std::string(result.string, result.string_length), "B66");
}

}  // namespace
