// Unit tests of the UTF-8 character helpers: sequence validity, counts, positions, encoding, locale names.
#include <gtest/gtest.h>

#include <string>

#include "value/chars.h"

namespace {

TEST(Chars, SequenceSizes) {
  struct {
    const char *bytes;
    size_t size;
  } cases[] = {
      {"a", 1},
      {"\xc3\xa9", 2},              // é
      {"\xe2\x82\xac", 3},          // €
      {"\xf0\x9f\x98\x80", 4},      // U+1F600
      {"\xf4\x8f\xbf\xbf", 4},      // U+10FFFF, the last code point
      {"\xc3", 1},                  // cut short
      {"\xe2\x82", 1},
      {"\xc3x", 1},                 // no continuation byte
      {"\x80", 1},                  // a lone continuation byte
      {"\xc0\xaf", 1},              // overlong
      {"\xe0\x80\xaf", 1},
      {"\xf0\x80\x80\xaf", 1},
      {"\xed\xa0\x80", 1},          // a surrogate
      {"\xf4\x90\x80\x80", 1},      // beyond U+10FFFF
      {"\xff", 1},
  };
  for (auto &c : cases) {
    std::string s = c.bytes;
    EXPECT_EQ(char_size(s.data(), s.data() + s.size()), c.size) << s;
  }
}

TEST(Chars, CountsAndPositions) {
  // long ASCII runs around multibyte and invalid bytes: the word-at-a-time scan
  std::string s = std::string(19, 'a') + "\xc3\xa9" + std::string(9, 'b') + "\xff\xe2\x82\xac" + "cd";
  EXPECT_EQ(char_count(s.data(), s.size()), 19u + 1 + 9 + 1 + 1 + 2);
  EXPECT_EQ(char_skip(s.data(), s.size(), 19), 19u);
  EXPECT_EQ(char_skip(s.data(), s.size(), 20), 21u);
  EXPECT_EQ(char_skip(s.data(), s.size(), 30), 31u);
  EXPECT_EQ(char_skip(s.data(), s.size(), 31), 34u);
  EXPECT_EQ(char_skip(s.data(), s.size(), 32), 35u);
  EXPECT_EQ(char_skip(s.data(), s.size(), 100), s.size());
  EXPECT_EQ(char_count("", 0), 0u);
}

TEST(Chars, Encoding) {
  char out[4];
  struct {
    uint32_t c;
    const char *bytes;
  } cases[] = {{0x41, "A"},          {0xe9, "\xc3\xa9"},       {0x20ac, "\xe2\x82\xac"},
               {0x1f600, "\xf0\x9f\x98\x80"}, {0xd800, "\xef\xbf\xbd"}, {0x110000, "\xef\xbf\xbd"}};
  for (auto &c : cases) EXPECT_EQ(std::string(out, utf8_encode(c.c, out)), c.bytes) << c.c;
}

TEST(Chars, LocaleNames) {
  EXPECT_TRUE(utf8_locale("C.UTF-8", nullptr, nullptr));
  EXPECT_TRUE(utf8_locale(nullptr, nullptr, "en_US.utf8"));
  EXPECT_TRUE(utf8_locale("", "de_DE.UTF-8@euro", "C"));
  EXPECT_FALSE(utf8_locale("C", "C.UTF-8", "C.UTF-8"));
  EXPECT_FALSE(utf8_locale(nullptr, nullptr, nullptr));
  EXPECT_FALSE(utf8_locale("en_US.UTF-16", nullptr, nullptr));
  EXPECT_FALSE(utf8_locale("UTF-8", nullptr, nullptr));
}

}  // namespace
