// Characters of a string in a UTF-8 locale: sizes, counts, positions and encoding.
#include "value/chars.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "main/dialect.h"

// Splits byte strings into UTF-8 characters under one rule: a well-formed sequence is one
// character, and a byte outside any such sequence counts as one by itself, so malformed text still
// gets a size, a count and offsets. Counting and skipping pass over plain stretches with ascii_run
// and take the rest through char_size. chars_all_valid spells out the same rule in its own loop,
// so the two must change together. The functions that walk text do not look at char_mode;
// choose_char_mode only sets it.
bool char_mode = false;

// The first non-empty name decides alone: LC_ALL "C" with LANG "en_US.UTF-8" gives false, because
// "C" has no dot.
bool utf8_locale(const char *lc_all, const char *lc_ctype, const char *lang) {
  const char *name = nullptr;
  for (const char *v : {lc_all, lc_ctype, lang})
    if (v != nullptr && *v != '\0') {
      name = v;
      break;
    }
  if (name == nullptr) return false;
  const char *dot = strchr(name, '.');
  if (dot == nullptr) return false;
  // the character set runs from the dot to a modifier ("@...") or the end
  const char *set = dot + 1;
  // For "de_DE.UTF-8@euro" n is 5. Testing n as well as the prefix keeps a longer name such as
  // "utf-8x" from matching.
  size_t n = strcspn(set, "@");
  return (n == 5 && strncasecmp(set, "utf-8", 5) == 0) || (n == 4 && strncasecmp(set, "utf8", 4) == 0);
}

void choose_char_mode() {
  char_mode = rules.locale_characters && utf8_locale(getenv("LC_ALL"), getenv("LC_CTYPE"), getenv("LANG"));
}

static bool continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

size_t char_size(const char *p, const char *end) {
  const unsigned char *u = reinterpret_cast<const unsigned char *>(p);
  unsigned char c = u[0];
  if (c < 0x80) return 1;
  // Each branch tests room before it reads a following byte, so a sequence cut off by end counts
  // as single bytes and nothing past end is read.
  size_t room = static_cast<size_t>(end - p);
  // 0xc0 and 0xc1 are left out because they could only begin overlong forms; they fall through to
  // the final return 1.
  if (c >= 0xc2 && c <= 0xdf) return room >= 2 && continuation(u[1]) ? 2 : 1;
  if (c >= 0xe0 && c <= 0xef) {
    if (room < 3 || !continuation(u[1]) || !continuation(u[2])) return 1;
    // no overlong forms, no surrogates
    if ((c == 0xe0 && u[1] < 0xa0) || (c == 0xed && u[1] > 0x9f)) return 1;
    return 3;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    if (room < 4 || !continuation(u[1]) || !continuation(u[2]) || !continuation(u[3])) return 1;
    // After 0xf0 a second byte below 0x90 would encode less than U+10000, and after 0xf4 one above
    // 0x8f would pass U+10FFFF.
    if ((c == 0xf0 && u[1] < 0x90) || (c == 0xf4 && u[1] > 0x8f)) return 1;
    return 4;
  }
  return 1;
}

// The length of the run of ASCII bytes at the start of s[0..n), a word at a time.
static size_t ascii_run(const char *s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, s + i, 8);
    // The mask tests the top bit of all eight bytes at once, whatever the byte order; the byte
    // loop below then finds where the run stops.
    if ((w & 0x8080808080808080ull) != 0) break;
  }
  while (i < n && static_cast<unsigned char>(s[i]) < 0x80) i++;
  return i;
}

// The bytes 61 c3 a9 ff count as 3: a run of one, a two-byte sequence, then a stray byte.
size_t char_count_all(const char *s, size_t n) {
  const char *end = s + n;
  size_t count = 0;
  const char *p = s;
  while (p < end) {
    size_t run = ascii_run(p, static_cast<size_t>(end - p));
    count += run;
    p += run;
    // a stretch of non-ASCII text: character by character
    while (p < end && static_cast<unsigned char>(*p) >= 0x80) {
      p += char_size(p, end);
      count++;
    }
  }
  return count;
}

bool chars_all_valid(const char *s, size_t n) {
  // char_size's rule, unrolled: this runs before many searches
  const auto *p = reinterpret_cast<const unsigned char *>(s);
  const unsigned char *end = p + n;
  auto cont = [](unsigned char c) { return (c & 0xc0) == 0x80; };
  while (p < end) {
    unsigned c = *p;
    if (c < 0x80) {
      p++;
      while (end - p >= 8) {
        uint64_t w;
        memcpy(&w, p, 8);
        if ((w & 0x8080808080808080ull) != 0) break;
        p += 8;
      }
      while (p < end && *p < 0x80) p++;
      continue;
    }
    size_t room = static_cast<size_t>(end - p);
    // ASCII is already handled, so this rejects stray continuation bytes and the leads 0xc0 and
    // 0xc1.
    if (c < 0xc2) return false;
    if (c < 0xe0) {
      if (room < 2 || !cont(p[1])) return false;
      p += 2;
    } else if (c < 0xf0) {
      if (room < 3 || !cont(p[1]) || !cont(p[2]) || (c == 0xe0 && p[1] < 0xa0) || (c == 0xed && p[1] > 0x9f))
        return false;
      p += 3;
    } else if (c < 0xf5) {
      if (room < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3]) || (c == 0xf0 && p[1] < 0x90) ||
          (c == 0xf4 && p[1] > 0x8f))
        return false;
      p += 4;
    } else {
      return false;
    }
  }
  return true;
}

text_chars classify_chars(const char *s, size_t n) {
  size_t run = ascii_run(s, n);
  if (run == n) return text_chars::ascii;
  // The check can resume at s + run because an ASCII byte is never inside a sequence, so that
  // offset starts a character.
  return chars_all_valid(s + run, n - run) ? text_chars::valid : text_chars::invalid;
}

// With k = 2 on "aéb", the run takes "a" and leaves k at 1, then char_size steps over two bytes,
// giving offset 3.
size_t char_skip(const char *s, size_t n, size_t k) {
  const char *end = s + n;
  const char *p = s;
  while (k > 0 && p < end) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      // no further than the k-th character: a short piece of a long text stays cheap
      size_t room = static_cast<size_t>(end - p);
      size_t run = ascii_run(p, room < k ? room : k);
      if (run == k) return static_cast<size_t>(p - s) + k;
      p += run;
      k -= run;
      continue;
    }
    p += char_size(p, end);
    k--;
  }
  return static_cast<size_t>(p - s);
}

size_t utf8_encode(uint32_t c, char *out) {
  unsigned char *u = reinterpret_cast<unsigned char *>(out);
  // The replacement is made before the size tests, so a bad value takes the three-byte branch and
  // comes out as ef bf bd.
  if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) c = 0xfffd;
  if (c < 0x80) {
    u[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    u[0] = static_cast<unsigned char>(0xc0 | (c >> 6));
    u[1] = static_cast<unsigned char>(0x80 | (c & 0x3f));
    return 2;
  }
  if (c < 0x10000) {
    u[0] = static_cast<unsigned char>(0xe0 | (c >> 12));
    u[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
    u[2] = static_cast<unsigned char>(0x80 | (c & 0x3f));
    return 3;
  }
  u[0] = static_cast<unsigned char>(0xf0 | (c >> 18));
  u[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3f));
  u[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
  u[3] = static_cast<unsigned char>(0x80 | (c & 0x3f));
  return 4;
}
