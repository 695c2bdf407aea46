// Unit tests of pattern matching by characters in a UTF-8 locale, against a reference that matches on decoded characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "regex/ere.h"
#include "regex/regex.h"
#include "value/chars.h"

namespace {

// The length of the character at s[0..room): a valid UTF-8 sequence (the
// shortest form of a code point up to U+10FFFF, no surrogate), else 1.
size_t reference_char_length(const unsigned char *s, size_t room) {
  unsigned c = s[0];
  size_t need;
  uint32_t cp, least;
  if (c < 0x80) return 1;
  if ((c & 0xe0) == 0xc0) {
    need = 1, cp = c & 0x1f, least = 0x80;
  } else if ((c & 0xf0) == 0xe0) {
    need = 2, cp = c & 0x0f, least = 0x800;
  } else if ((c & 0xf8) == 0xf0) {
    need = 3, cp = c & 0x07, least = 0x10000;
  } else {
    return 1;
  }
  if (room < need + 1) return 1;
  for (size_t i = 1; i <= need; i++) {
    if ((s[i] & 0xc0) != 0x80) return 1;
    cp = cp << 6 | (s[i] & 0x3f);
  }
  if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 1;
  return need + 1;
}

// The byte offset of each character of s, and s.size() at the end.
std::vector<size_t> char_starts(const std::string &s) {
  std::vector<size_t> at;
  const auto *u = reinterpret_cast<const unsigned char *>(s.data());
  for (size_t i = 0; i < s.size(); i += reference_char_length(u + i, s.size() - i)) at.push_back(i);
  at.push_back(s.size());
  return at;
}

// A pattern for the reference: a sequence of single characters, each once or
// any number of times, optionally tied to the start or end of the text.
struct element {
  std::function<bool(const std::string &)> matches;  // given one character's bytes
  bool star;
};
struct reference_pattern {
  const char *text;  // the same as an ERE
  bool at_start, at_end;
  std::vector<element> elements;
};

// The longest match starting at character from, as an end character index, or -1.
long longest_at(const reference_pattern &r, const std::vector<std::string> &chars, size_t from) {
  size_t k = r.elements.size();
  auto close = [&](std::vector<bool> &states) {
    for (size_t i = 0; i < k; i++)
      if (states[i] && r.elements[i].star) states[i + 1] = true;
  };
  std::vector<bool> states(k + 1, false);
  states[0] = true;
  close(states);
  long best = -1;
  for (size_t at = from;; at++) {
    if (states[k] && (!r.at_end || at == chars.size())) best = static_cast<long>(at);
    if (at == chars.size()) break;
    std::vector<bool> next(k + 1, false);
    bool any = false;
    for (size_t i = 0; i < k; i++) {
      if (!states[i] || !r.elements[i].matches(chars[at])) continue;
      next[r.elements[i].star ? i : i + 1] = any = true;
    }
    if (!any) break;
    close(next);
    states.swap(next);
  }
  return best;
}

element one(std::function<bool(const std::string &)> f) { return {std::move(f), false}; }
element many(std::function<bool(const std::string &)> f) { return {std::move(f), true}; }
bool any_char(const std::string &) { return true; }
auto is(const std::string &bytes) {
  return [bytes](const std::string &c) { return c == bytes; };
}
auto is_not(const std::string &bytes) {
  return [bytes](const std::string &c) { return c != bytes; };
}
bool continuation_byte(const std::string &c) {
  return c.size() == 1 && (static_cast<unsigned char>(c[0]) & 0xc0) == 0x80;
}

const std::vector<reference_pattern> &patterns() {
  static const std::vector<reference_pattern> list = {
      {".", false, false, {one(any_char)}},
      {"..", false, false, {one(any_char), one(any_char)}},
      {"a.b", false, false, {one(is("a")), one(any_char), one(is("b"))}},
      {"x.*y", false, false, {one(is("x")), many(any_char), one(is("y"))}},
      {"[^a]", false, false, {one(is_not("a"))}},
      {"[^a]+", false, false, {one(is_not("a")), many(is_not("a"))}},
      {"[^\xc3\xa9]+", false, false, {one(is_not("\xc3\xa9")), many(is_not("\xc3\xa9"))}},
      {"\\251", false, false, {one(is("\xa9"))}},
      {"\xa9", false, false, {one(is("\xa9"))}},
      {"\\303", false, false, {one(is("\xc3"))}},
      {"[x\\251]", false, false, {one([](const std::string &c) { return c == "x" || c == "\xa9"; })}},
      {"[\\200-\\277]+", false, false, {one(continuation_byte), many(continuation_byte)}},
      {"\xc3\xa9+", false, false, {one(is("\xc3\xa9")), many(is("\xc3\xa9"))}},
      {"^.", true, false, {one(any_char)}},
      {".$", false, true, {one(any_char)}},
      {"b*", false, false, {many(is("b"))}},
  };
  return list;
}

// Pieces of the random texts: ASCII, valid sequences of 2 to 4 bytes, and
// bytes that are characters of their own: sequences cut short, continuation
// bytes, overlong forms, a surrogate, a code point beyond U+10FFFF, bytes
// that never start a sequence.  Pieces side by side may make new sequences.
const char *const pieces[] = {
    "a", "b", "x", "y", "\xc3\xa9", "\xc2\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xed\x9f\xbf",
    "\xf4\x8f\xbf\xbf", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xe2", "\xa9", "\x80", "\xbf", "\xc0\xa9",
    "\xc1\xbf", "\xe0\x80\xaf", "\xf0\x80\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf5", "\xff",
};

struct char_mode_on {
  bool saved = char_mode;
  char_mode_on() { char_mode = true; }
  ~char_mode_on() { char_mode = saved; }
};

std::string shown(const std::string &s) {
  std::string out;
  static const char digits[] = "0123456789abcdef";
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// Random texts against each pattern, searched from the start and from a
// random byte offset (inside a character the search begins after it): the
// match, and its bounds in characters, agree with the reference.
TEST(EreChars, AgreesWithCharacterReference) {
  char_mode_on on;
  std::mt19937 random(17);
  std::vector<std::pair<const reference_pattern *, ere_pattern *>> compiled;
  for (const reference_pattern &r : patterns()) {
    const char *message = nullptr;
    ere_pattern *p = ere_compile(r.text, strlen(r.text), false, message);
    ASSERT_NE(p, nullptr) << shown(r.text) << ": " << message;
    compiled.emplace_back(&r, p);
  }
  for (int round = 0; round < 1500; round++) {
    std::string text;
    // every third text all ASCII: the searches take another way there
    size_t choices = round % 3 == 0 ? 4 : std::size(pieces);
    for (size_t n = random() % 9; n > 0; n--) text += pieces[random() % choices];
    std::vector<size_t> starts = char_starts(text);
    std::vector<std::string> chars;
    for (size_t i = 0; i + 1 < starts.size(); i++) chars.push_back(text.substr(starts[i], starts[i + 1] - starts[i]));
    EXPECT_EQ(char_count(text.data(), text.size()), chars.size()) << shown(text);
    auto all = [&](bool (*f)(const std::string &)) { return std::all_of(chars.begin(), chars.end(), f); };
    bool ascii = all([](const std::string &c) { return static_cast<unsigned char>(c[0]) < 0x80; });
    bool valid = all([](const std::string &c) { return static_cast<unsigned char>(c[0]) < 0x80 || c.size() > 1; });
    EXPECT_EQ(chars_all_valid(text.data(), text.size()), valid) << shown(text);
    EXPECT_EQ(classify_chars(text.data(), text.size()),
              ascii ? text_chars::ascii : valid ? text_chars::valid : text_chars::invalid)
        << shown(text);
    size_t from_byte = random() % (text.size() + 1);
    size_t from = 0;
    while (starts[from] < from_byte) from++;
    for (auto [r, p] : compiled) {
      for (size_t first : {size_t(0), from}) {
        size_t byte = first == 0 ? 0 : from_byte;
        long at = -1, end = -1;
        for (size_t s = first; s <= chars.size() && at < 0; s++) {
          if (r->at_start && s != 0) break;
          end = longest_at(*r, chars, s);
          if (end >= 0) at = static_cast<long>(s);
        }
        rx_registers regs;
        ptrdiff_t got = ere_search(p, text.data(), text.size(), byte, text.size() - byte, &regs);
        std::string where = std::string("/") + shown(r->text) + "/ on \"" + shown(text) + "\" from byte " + std::to_string(byte);
        if (at < 0) {
          EXPECT_LT(got, 0) << where;
          continue;
        }
        ASSERT_GE(got, 0) << where;
        EXPECT_EQ(static_cast<size_t>(got), starts[static_cast<size_t>(at)]) << where;
        EXPECT_EQ(static_cast<size_t>(regs.start[0]), starts[static_cast<size_t>(at)]) << where;
        EXPECT_EQ(static_cast<size_t>(regs.end[0]), starts[static_cast<size_t>(end)]) << where;
        // RSTART and RLENGTH as the built-ins count them
        EXPECT_EQ(char_count(text.data(), static_cast<size_t>(got)), static_cast<size_t>(at)) << where;
        EXPECT_EQ(char_count(text.data() + got, static_cast<size_t>(regs.end[0] - got)), static_cast<size_t>(end - at))
            << where;
      }
      bool found = false;
      for (size_t s = 0; s <= chars.size() && !found; s++) found = (!r->at_start || s == 0) && longest_at(*r, chars, s) >= 0;
      EXPECT_EQ(ere_search(p, text.data(), text.size(), 0, text.size(), nullptr) >= 0, found)
          << "/" << shown(r->text) << "/ on \"" << shown(text) << "\"";
      long anchored = longest_at(*r, chars, from);
      ptrdiff_t length = ere_match(p, text.data(), text.size(), starts[from], nullptr);
      EXPECT_EQ(length < 0 ? -1L : static_cast<long>(starts[from] + static_cast<size_t>(length)),
                anchored < 0 || (r->at_start && from != 0) ? -1L : static_cast<long>(starts[static_cast<size_t>(anchored)]))
          << "anchored /" << shown(r->text) << "/ on \"" << shown(text) << "\" at byte " << starts[from];
    }
  }
  for (auto [r, p] : compiled) ere_free(p);
}

// The leftmost-longest match in chars from character from on, as character
// indexes, or false.
bool reference_search(const reference_pattern &r, const std::vector<std::string> &chars, size_t from, size_t &at,
                      size_t &end) {
  for (size_t s = from; s <= chars.size(); s++) {
    if (r.at_start && s != 0) return false;
    long e = longest_at(r, chars, s);
    if (e >= 0) {
      at = s;
      end = static_cast<size_t>(e);
      return true;
    }
  }
  return false;
}

// Every match in a text, one search after another with a memo, as
// substitution (the same text from later offsets) and splitting (the rest of
// the text each time) search: the same matches as the reference finds.
TEST(EreChars, SuccessiveSearchesWithMemo) {
  char_mode_on on;
  std::mt19937 random(29);
  for (const reference_pattern &r : patterns()) {
    const char *message = nullptr;
    ere_pattern *p = ere_compile(r.text, strlen(r.text), false, message);
    ASSERT_NE(p, nullptr) << shown(r.text);
    for (int round = 0; round < 150; round++) {
      std::string text;
      size_t choices = round % 3 == 0 ? 4 : std::size(pieces);
      for (size_t n = random() % 12; n > 0; n--) text += pieces[random() % choices];
      std::vector<size_t> starts = char_starts(text);
      std::vector<std::string> chars;
      for (size_t i = 0; i + 1 < starts.size(); i++) chars.push_back(text.substr(starts[i], starts[i + 1] - starts[i]));
      std::string where = std::string("/") + shown(r.text) + "/ on \"" + shown(text) + "\"";
      // substitution: after an empty match one byte further, else from its end
      rx_text_memo memo;
      rx_registers regs;
      size_t byte = 0, from = 0, at = 0, end = 0;
      while (byte <= text.size()) {
        bool want = reference_search(r, chars, from, at, end);
        ptrdiff_t got = ere_search(p, text.data(), text.size(), byte, text.size() - byte, &regs, &memo);
        ASSERT_EQ(got >= 0, want) << where << " from byte " << byte;
        if (!want) break;
        ASSERT_EQ(static_cast<size_t>(regs.start[0]), starts[at]) << where << " from byte " << byte;
        ASSERT_EQ(static_cast<size_t>(regs.end[0]), starts[end]) << where << " from byte " << byte;
        if (end == at) {
          byte = starts[at] + 1;
          from = at + 1;
        } else {
          byte = starts[end];
          from = end;
        }
      }
      // splitting: each search in what follows the last match
      rx_text_memo rest_memo;
      size_t done = 0;
      for (size_t first = 0; first <= chars.size();) {
        std::vector<std::string> rest(chars.begin() + static_cast<ptrdiff_t>(first), chars.end());
        bool want = reference_search(r, rest, 0, at, end) && end > at;
        const char *t = text.data() + done;
        size_t n = text.size() - done;
        ptrdiff_t got = ere_search(p, t, n, 0, n, &regs, &rest_memo);
        if (!want) {  // none, or an empty one first
          if (got >= 0) {
            ASSERT_EQ(regs.end[0], regs.start[0]) << where << " split at byte " << done;
          }
          break;
        }
        ASSERT_GE(got, 0) << where << " split at byte " << done;
        ASSERT_EQ(done + static_cast<size_t>(regs.end[0]), starts[first + end]) << where << " split at byte " << done;
        done = starts[first + end];
        first += end;
      }
    }
    ere_free(p);
  }
}

}  // namespace
