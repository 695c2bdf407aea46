// Characters of a string in a UTF-8 locale: sizes, counts, positions and encoding.
#ifndef YAWK_VALUE_CHARS_H
#define YAWK_VALUE_CHARS_H

#include <cstddef>
#include <cstdint>

// set at start-up where the dialect counts characters and the locale's
// character set is UTF-8: the string built-ins, printf and empty separators
// then work on characters; otherwise everything is bytes
extern bool char_mode;

// True when the locale named by LC_ALL, else LC_CTYPE, else LANG (the first
// one set and not empty) has the character set UTF-8, e.g. "C.UTF-8" or
// "en_US.utf8".  Null stands for unset.
bool utf8_locale(const char *lc_all, const char *lc_ctype, const char *lang);

// Set char_mode from the dialect's rules and the environment.
void choose_char_mode();

// The bytes of the character at p (p < end): the length of a valid UTF-8
// sequence, else 1 (a byte that is not part of one is a character of its own).
size_t char_size(const char *p, const char *end);

// The number of characters in s[0..n).  Short ASCII strings, the common
// case, are counted here; the rest by char_count_all.
size_t char_count_all(const char *s, size_t n);
inline size_t char_count(const char *s, size_t n) {
  if (n <= 16) {
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80) i++;
    if (i == n) return n;
  }
  return char_count_all(s, n);
}

// True when every character of s[0..n) is ASCII or a valid UTF-8 sequence:
// no byte is a character by itself for want of one.
bool chars_all_valid(const char *s, size_t n);

// What the characters of s[0..n) are: all ASCII; else all ASCII or valid
// sequences; else some bytes are characters of their own.
enum class text_chars : uint8_t { ascii, valid, invalid };
text_chars classify_chars(const char *s, size_t n);

// The byte offset in s[0..n) after its first k characters; n when it has fewer.
size_t char_skip(const char *s, size_t n, size_t k);

// The UTF-8 encoding of code point c into out (4 bytes of room); returns its
// length.  A value beyond U+10FFFF or a surrogate gives U+FFFD.
size_t utf8_encode(uint32_t c, char *out);

#endif
