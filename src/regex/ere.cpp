// POSIX extended regular expressions through RE2: translation of the pattern text, compiling, searching.
#include "regex/ere.h"

#include <re2/re2.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "main/dialect.h"
#include "regex/regex.h"
#include "value/chars.h"

struct ere_pattern {
  re2::RE2 re;
  ere_shape shape;
  // in character mode, where it differs: the pattern for text that is all ASCII
  std::unique_ptr<ere_pattern> ascii;
  ere_pattern(const std::string &text, const re2::RE2::Options &options, ere_shape s)
      : re(text, options), shape(std::move(s)) {}
};

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// one byte, quoted so that the library reads it as itself
void put_literal(std::string &out, unsigned char c) {
  if (is_alnum(static_cast<char>(c))) {
    out += static_cast<char>(c);
  } else {
    static const char digits[] = "0123456789abcdef";
    out += "\\x{";
    out += digits[c >> 4];
    out += digits[c & 15];
    out += '}';
  }
}

// In character mode a byte that is not part of a valid UTF-8 sequence is a
// character of its own, and the searches see it as its stand-in: C0 and the
// byte (80 to BF), or C1 and the byte less 40 (C0 to FF).  No valid text
// holds C0 or C1, and a stand-in is shaped like a sequence, so a match of
// whole characters can neither start nor end inside one: text holding such
// bytes is searched in a copy that has their stand-ins (mapped_text).
constexpr unsigned char stand_in_lead(unsigned char b) { return b < 0xc0 ? 0xc0 : 0xc1; }
constexpr unsigned char stand_in_trail(unsigned char b) { return static_cast<unsigned char>(0x80 | (b & 0x3f)); }

// In character mode: one character of two or more bytes, that is a valid
// UTF-8 sequence or the stand-in of an invalid byte.
constexpr const char utf8_sequence[] =
    "[\\x{c2}-\\x{df}][\\x{80}-\\x{bf}]|\\x{e0}[\\x{a0}-\\x{bf}][\\x{80}-\\x{bf}]|"
    "[\\x{e1}-\\x{ec}\\x{ee}\\x{ef}][\\x{80}-\\x{bf}]{2}|\\x{ed}[\\x{80}-\\x{9f}][\\x{80}-\\x{bf}]|"
    "\\x{f0}[\\x{90}-\\x{bf}][\\x{80}-\\x{bf}]{2}|[\\x{f1}-\\x{f3}][\\x{80}-\\x{bf}]{3}|"
    "\\x{f4}[\\x{80}-\\x{8f}][\\x{80}-\\x{bf}]{2}|[\\x{c0}\\x{c1}][\\x{80}-\\x{bf}]";

// the stand-in of the invalid byte b, as one atom
void put_stand_in(std::string &out, unsigned char b) {
  out += '(';
  put_literal(out, stand_in_lead(b));
  put_literal(out, stand_in_trail(b));
  out += ')';
}

// The byte of the escape sequence at p (just after its backslash; p < end):
// the escapes of a regex literal, and any other character standing for itself.
unsigned char escaped_byte(const char *&p, const char *end) {
  char c = *p++;
  if (c >= '0' && c <= '7') {
    unsigned v = static_cast<unsigned>(c - '0');
    for (int k = 1; k < 3 && p < end && *p >= '0' && *p <= '7'; k++) v = v * 8 + static_cast<unsigned>(*p++ - '0');
    return static_cast<unsigned char>(v & 0xff);
  }
  switch (c) {
    case 'a': return rules.bell_vtab_escape ? '\a' : 'a';
    case 'v': return rules.bell_vtab_escape ? '\v' : 'v';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'x':
      if (rules.hex_escape && p < end && hex_value(*p) >= 0) {
        unsigned v = 0;
        while (p < end && hex_value(*p) >= 0) v = (v * 16 + static_cast<unsigned>(hex_value(*p++))) & 0xff;
        return static_cast<unsigned char>(v);
      }
      return 'x';
    default: return static_cast<unsigned char>(c);
  }
}

constexpr const char *class_names[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                       "lower", "print", "punct", "space", "upper", "xdigit"};

// Whether the character c (ASCII) is in the class of that name.
bool class_member(const char *name, size_t n, int c) {
  auto is = [&](const char *k) { return strlen(k) == n && memcmp(k, name, n) == 0; };
  if (is("alnum")) return isalnum(c);
  if (is("alpha")) return isalpha(c);
  if (is("blank")) return c == ' ' || c == '\t';
  if (is("cntrl")) return iscntrl(c);
  if (is("digit")) return isdigit(c);
  if (is("graph")) return isgraph(c);
  if (is("lower")) return islower(c);
  if (is("print")) return isprint(c);
  if (is("punct")) return ispunct(c);
  if (is("space")) return isspace(c);
  if (is("upper")) return isupper(c);
  return isxdigit(c);
}

// In character mode a bracket's members are code points; a byte that is not
// part of a valid sequence is the character invalid_base + its value, above
// every code point.
constexpr uint32_t invalid_base = 0x110000;
constexpr uint32_t last_char = invalid_base + 0xff;

// The code point of the valid sequence s[0..n), n from 2 to 4.
uint32_t decode(const unsigned char *s, size_t n) {
  uint32_t c = s[0] & (0x7f >> n);
  for (size_t i = 1; i < n; i++) c = c << 6 | (s[i] & 0x3f);
  return c;
}

// One character of a pattern or bracket at p (p < end): a byte or an escape;
// in character mode the bytes of a valid UTF-8 sequence, written as they are
// or as escapes, make one code point, and any other byte beyond ASCII is
// invalid_base + its value.
uint32_t pattern_char(const char *&p, const char *end) {
  auto unit = [&](const char *&q) -> unsigned char {
    if (*q == '\\' && q + 1 < end) {
      q++;
      return escaped_byte(q, end);
    }
    return static_cast<unsigned char>(*q++);
  };
  unsigned char first = unit(p);
  if (!char_mode || first < 0x80) return first;
  unsigned char bytes[4] = {first};
  const char *after[4] = {p};
  size_t got = 1;
  for (const char *q = p; got < 4 && q < end;) {
    bytes[got] = unit(q);
    after[got] = q;
    if ((bytes[got++] & 0xc0) != 0x80) break;
  }
  size_t n = char_size(reinterpret_cast<const char *>(bytes), reinterpret_cast<const char *>(bytes) + got);
  if (n == 1) return invalid_base + first;
  p = after[n - 1];
  return decode(bytes, n);
}

// The character a collating element or equivalence class names, or -1 when
// it names more than one (the locale's are single characters).
int64_t element_char(const char *name, size_t n) {
  if (n == 1) {
    auto c = static_cast<unsigned char>(*name);
    return char_mode && c >= 0x80 ? invalid_base + c : c;
  }
  if (n == 0 || !char_mode || char_size(name, name + n) != n) return -1;
  return decode(reinterpret_cast<const unsigned char *>(name), n);
}

// A bracket expression, parsed: its members are characters (bytes, or code
// points in character mode), ranges of them, and classes.
struct bracket {
  struct member {
    uint32_t low, high;
    const char *name;  // a class: its name, else null
    size_t name_length;
  };
  bool negated = false;
  std::vector<member> members;
};

// Parses the bracket expression at p (just after its "[") into b and moves p
// past the closing "]".  False on a fault, with its message.
bool parse_bracket(const char *&p, const char *end, bracket &b, const char *&message) {
  if (p < end && *p == '^') {
    b.negated = true;
    p++;
  }
  // "[." or "[=" at q: the element's name and length, q moved past its close
  auto element = [&](const char *&q, const char *&name, size_t &n) {
    char kind = q[1];
    name = q + 2;
    const char *close = name;
    while (close + 1 < end && !(close[0] == kind && close[1] == ']')) close++;
    if (close + 1 >= end) return false;
    n = static_cast<size_t>(close - name);
    q = close + 2;
    return true;
  };
  bool first = true;
  bool pending = false;  // the last member is a single character, which may start a range
  while (true) {
    if (p >= end) {
      message = "Premature end of regular expression";
      return false;
    }
    char c = *p;
    if (c == ']' && !first) {
      p++;
      return true;
    }
    first = false;
    uint32_t ch;
    if (c == '[' && p + 1 < end && (p[1] == ':' || p[1] == '.' || p[1] == '=')) {
      char kind = p[1];
      const char *name;
      size_t n;
      if (!element(p, name, n)) {
        message = "Premature end of regular expression";
        return false;
      }
      if (kind == ':') {
        bool known = false;
        for (const char *k : class_names) known = known || (strlen(k) == n && memcmp(k, name, n) == 0);
        if (!known) {
          message = "Invalid regular expression";
          return false;
        }
        b.members.push_back({0, 0, name, n});
        pending = false;
        continue;
      }
      int64_t e = element_char(name, n);
      if (e < 0) {
        message = "Invalid regular expression";
        return false;
      }
      ch = static_cast<uint32_t>(e);
    } else {
      ch = pattern_char(p, end);
    }
    // a range: the character before, "-", and this one
    if (pending && c == '-' && ch == '-' && p < end && *p != ']') {
      uint32_t high;
      if (*p == '[' && p + 1 < end && p[1] == ':') {
        b.members.push_back({'-', '-', nullptr, 0});
        pending = false;
        continue;
      }
      if (*p == '[' && p + 1 < end && (p[1] == '.' || p[1] == '=')) {
        const char *name;
        size_t n;
        int64_t e = element(p, name, n) ? element_char(name, n) : -1;
        if (e < 0) {
          message = "Invalid regular expression";
          return false;
        }
        high = static_cast<uint32_t>(e);
      } else {
        high = pattern_char(p, end);
      }
      bracket::member &low = b.members.back();
      if (high < low.low) {
        message = "Invalid regular expression";
        return false;
      }
      low.high = high;
      pending = false;
      continue;
    }
    b.members.push_back({ch, ch, nullptr, 0});
    pending = true;
  }
}

// The translation of b as bytes, and its set of bytes.
void emit_byte_bracket(const bracket &b, std::string &out, std::bitset<256> &set) {
  set.reset();
  out += '[';
  if (b.negated) out += '^';
  for (const bracket::member &m : b.members) {
    if (m.name != nullptr) {
      out += "[:";
      out.append(m.name, m.name_length);
      out += ":]";
      for (int c = 0; c < 128; c++)
        if (class_member(m.name, m.name_length, c)) set.set(static_cast<size_t>(c));
      continue;
    }
    put_literal(out, static_cast<unsigned char>(m.low));
    if (m.high != m.low) {
      out += '-';
      put_literal(out, static_cast<unsigned char>(m.high));
    }
    for (uint32_t c = m.low; c <= m.high; c++) set.set(c);
  }
  out += ']';
  if (b.negated) set.flip();
}

using interval = std::pair<uint32_t, uint32_t>;

// The UTF-8 byte sequences of the code points low..high (of one encoded
// length, no surrogates), as alternatives: split until the sequences share
// every byte but a run of ranges.
void emit_sequences(uint32_t low, uint32_t high, std::string &out) {
  size_t n = low < 0x800 ? 2 : low < 0x10000 ? 3 : 4;
  for (size_t i = 1; i < n; i++) {
    uint32_t m = (1u << (6 * i)) - 1;
    if ((low & ~m) == (high & ~m)) continue;
    if ((low & m) != 0) {
      emit_sequences(low, low | m, out);
      emit_sequences((low | m) + 1, high, out);
      return;
    }
    if ((high & m) != m) {
      emit_sequences(low, (high & ~m) - 1, out);
      emit_sequences(high & ~m, high, out);
      return;
    }
  }
  char a[4], z[4];
  utf8_encode(low, a);
  utf8_encode(high, z);
  out += '|';
  for (size_t i = 0; i < n; i++) {
    auto lo = static_cast<unsigned char>(a[i]), hi = static_cast<unsigned char>(z[i]);
    if (lo == hi) {
      put_literal(out, lo);
    } else {
      out += '[';
      put_literal(out, lo);
      out += '-';
      put_literal(out, hi);
      out += ']';
    }
  }
}

// The characters of b in character mode, as sorted disjoint intervals; a
// negated bracket takes its complement over every character, the invalid
// bytes included.
std::vector<interval> char_intervals(const bracket &b) {
  std::vector<interval> set;
  for (const bracket::member &m : b.members) {
    if (m.name == nullptr) {
      set.emplace_back(m.low, m.high);
      continue;
    }
    for (uint32_t c = 0; c < 128; c++)
      if (class_member(m.name, m.name_length, static_cast<int>(c))) set.emplace_back(c, c);
  }
  std::sort(set.begin(), set.end());
  std::vector<interval> merged;
  for (const interval &i : set) {
    if (!merged.empty() && i.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, i.second);
    else
      merged.push_back(i);
  }
  if (b.negated) {
    std::vector<interval> rest;
    uint32_t next = 0;
    for (const interval &i : merged) {
      if (i.first > next) rest.emplace_back(next, i.first - 1);
      next = i.second + 1;
    }
    if (next <= last_char) rest.emplace_back(next, last_char);
    merged.swap(rest);
  }
  return merged;
}

// the parts of [low, high] in [from, to]
bool clip(const interval &i, uint32_t from, uint32_t to, uint32_t &low, uint32_t &high) {
  low = std::max(i.first, from);
  high = std::min(i.second, to);
  return low <= high;
}

// The members of merged that are ASCII, as the inside of a byte class, and
// their set.
std::string ascii_members(const std::vector<interval> &merged, std::bitset<256> &set) {
  std::string bytes;
  uint32_t low, high;
  set.reset();
  for (const interval &i : merged) {
    if (!clip(i, 0, 0x7f, low, high)) continue;
    put_literal(bytes, static_cast<unsigned char>(low));
    if (high > low) {
      bytes += '-';
      put_literal(bytes, static_cast<unsigned char>(high));
    }
    for (uint32_t c = low; c <= high; c++) set.set(c);
  }
  return bytes;
}

constexpr const char no_byte[] = "[^\\x{00}-\\x{ff}]";  // a class no byte is in

// The translation of b for text that is all ASCII: its ASCII members, and
// their set.
void emit_ascii_bracket(const bracket &b, std::string &out, std::bitset<256> &set) {
  std::string bytes = ascii_members(char_intervals(b), set);
  if (bytes.empty()) {
    out += no_byte;
    return;
  }
  out += '[';
  out += bytes;
  out += ']';
}

// The translation of b in character mode: one character, of however many
// bytes.  Written as a group of alternatives: a byte class for ASCII, the
// stand-ins of invalid bytes, then the UTF-8 sequences of the rest.  True
// when it may match an invalid byte.
bool emit_char_bracket(const bracket &b, std::string &out) {
  std::vector<interval> merged = char_intervals(b);
  std::bitset<256> ascii;
  std::string bytes = ascii_members(merged, ascii);
  uint32_t low, high;
  out += '(';
  size_t group = out.size();
  if (!bytes.empty()) {
    out += '[';
    out += bytes;
    out += ']';
  }
  bool invalid = false;
  for (const interval &i : merged)
    for (uint32_t from : {invalid_base + 0x80, invalid_base + 0xc0}) {
      if (!clip(i, from, from + 0x3f, low, high)) continue;
      invalid = true;
      auto first = static_cast<unsigned char>(low - invalid_base), last = static_cast<unsigned char>(high - invalid_base);
      out += '|';
      put_literal(out, stand_in_lead(first));
      out += '[';
      put_literal(out, stand_in_trail(first));
      out += '-';
      put_literal(out, stand_in_trail(last));
      out += ']';
    }
  constexpr interval lengths[] = {{0x80, 0x7ff}, {0x800, 0xd7ff}, {0xe000, 0xffff}, {0x10000, 0x10ffff}};
  for (const interval &i : merged)
    for (const interval &l : lengths)
      if (clip(i, l.first, l.second, low, high)) emit_sequences(low, high, out);
  if (out.size() == group) {
    out += no_byte;
  } else if (out[group] == '|') {
    out.erase(group, 1);
  }
  out += ')';
  return invalid;
}

// The length of an interval "{n}", "{n,}" or "{n,m}" at p (at its "{"), or 0.
size_t interval_length(const char *p, const char *end) {
  const char *q = p + 1;
  if (q >= end || !is_digit(*q)) return 0;
  while (q < end && is_digit(*q)) q++;
  if (q < end && *q == ',') {
    q++;
    while (q < end && is_digit(*q)) q++;
  }
  if (q >= end || *q != '}') return 0;
  return static_cast<size_t>(q + 1 - p);
}

}  // namespace

namespace {

// one element of the pattern's top level, for its shape
struct top_item {
  enum { LITERAL, SET, OTHER } kind;
  unsigned char byte;
  std::bitset<256> set;
  char repeat;  // 0, or the operator after it: '+', '*', '?', or '{' (min in at_least)
  int at_least;
  // in character mode, a SET that takes every byte from 80 on: any character
  // beyond ASCII, of however many bytes, or an invalid byte
  bool wide = false;
};

// What the top level of the pattern tells: a plain literal, one set with or
// without "+", and the longest literal every match contains.
void find_shape(const std::vector<top_item> &items, bool alternation, ere_shape &shape) {
  shape = ere_shape();
  if (alternation || items.empty()) return;
  bool plain = true;
  for (const top_item &t : items) plain = plain && t.kind == top_item::LITERAL && t.repeat == 0;
  if (plain) {
    shape.literal_only = true;
    for (const top_item &t : items) shape.required += static_cast<char>(t.byte);
    return;
  }
  const top_item &first = items[0];
  // a run of a wide set matches whole characters, bytes looked at one by one:
  // it begins and ends beside ASCII bytes or at the ends of the text; one
  // character of it may be several bytes
  if (items.size() == 1 && first.kind != top_item::OTHER && (first.repeat == 0 || first.repeat == '+') &&
      (!first.wide || first.repeat == '+')) {
    shape.single_set = true;
    shape.set_plus = first.repeat == '+';
    if (first.kind == top_item::SET)
      shape.set = first.set;
    else
      shape.set.set(first.byte);
    return;
  }
  std::string run;
  size_t run_at = 0;  // the item where run begins
  auto keep = [&] {
    if (run.size() > shape.required.size()) {
      shape.required = run;
      shape.required_at = run_at;
    }
    run.clear();
  };
  bool fixed = true;
  for (size_t i = 0; i < items.size(); i++) {
    const top_item &t = items[i];
    fixed = fixed && t.kind != top_item::OTHER && t.repeat == 0 && !t.wide;
    bool needed = t.repeat == 0 || t.repeat == '+' || (t.repeat == '{' && t.at_least >= 1);
    if (t.kind == top_item::LITERAL && needed) {
      if (run.empty()) run_at = i;
      run += static_cast<char>(t.byte);
    }
    if (t.kind != top_item::LITERAL || t.repeat != 0) keep();
  }
  keep();
  if (!fixed || shape.required.empty()) return;
  for (const top_item &t : items) {
    shape.sequence.emplace_back();
    if (t.kind == top_item::SET)
      shape.sequence.back() = t.set;
    else
      shape.sequence.back().set(t.byte);
  }
}

}  // namespace

// ere_translate; with ascii_text, in character mode, for text that is all
// ASCII: the parts of the pattern that match other characters left out.
static bool translate(const char *pattern, size_t len, bool ascii_text, std::string &out, ere_shape &shape,
                      const char *&message) {
  const char *p = pattern;
  const char *end = pattern + len;
  out.clear();
  out.reserve(len + 16);
  std::vector<top_item> items;
  bool alternation = false;
  std::bitset<256> set;
  auto top_literal = [&](unsigned char b) { items.push_back({top_item::LITERAL, b, {}, 0, 0}); };
  auto top_other = [&] { items.push_back({top_item::OTHER, 0, {}, 0, 0}); };
  // where the last atom began in out (npos: no atom to repeat), and whether
  // a repetition operator already follows it
  size_t atom = std::string::npos;
  bool repeated = false;
  std::vector<size_t> groups;  // where each open group began in out
  bool invalid = false;  // it may match an invalid byte
  bool caret = false;
  while (p < end) {
    char c = *p;
    if (c == '*' || c == '+' || c == '?' || (c == '{' && atom != std::string::npos && interval_length(p, end))) {
      if (atom == std::string::npos) {  // nothing to repeat: the character itself
        atom = out.size();
        put_literal(out, static_cast<unsigned char>(c));
        if (groups.empty()) top_literal(static_cast<unsigned char>(c));
        p++;
        repeated = false;
        continue;
      }
      if (repeated) {  // a repetition of a repetition: nest the first one
        out.insert(atom, 1, '(');
        out += ')';
      }
      if (groups.empty() && !items.empty()) {
        top_item &last = items.back();
        if (repeated) {
          last.kind = top_item::OTHER;
        } else {
          last.repeat = c;
          last.at_least = c == '{' ? atoi(p + 1) : 0;
        }
      }
      size_t n = c == '{' ? interval_length(p, end) : 1;
      out.append(p, n);
      p += n;
      repeated = true;
      continue;
    }
    size_t here = out.size();
    switch (c) {
      case '(':
        groups.push_back(here);
        out += '(';
        p++;
        atom = std::string::npos;
        repeated = false;
        continue;
      case ')':
        if (groups.empty()) {  // a ")" that closes nothing is an ordinary character
          put_literal(out, ')');
          top_literal(')');
          p++;
          break;
        }
        out += ')';
        here = groups.back();
        groups.pop_back();
        if (groups.empty()) top_other();
        p++;
        break;
      case '|':
        out += '|';
        if (groups.empty()) alternation = true;
        p++;
        atom = std::string::npos;
        repeated = false;
        continue;
      case '^':
      case '$':
        out += c;
        caret = caret || c == '^';
        if (groups.empty()) top_other();
        p++;
        atom = std::string::npos;
        repeated = false;
        continue;
      case '.':
        if (char_mode && ascii_text) {
          out += "[\\x{00}-\\x{7f}]";
          set.reset();
          for (size_t i = 0; i < 0x80; i++) set.set(i);
          if (groups.empty()) items.push_back({top_item::SET, 0, set, 0, 0});
          p++;
          break;
        }
        if (char_mode) {
          invalid = true;
          out += "([\\x{00}-\\x{7f}]|";
          out += utf8_sequence;
          out += ')';
          if (groups.empty()) top_other();
        } else {
          out += '.';  // any byte, a newline too
          if (groups.empty()) items.push_back({top_item::SET, 0, std::bitset<256>().set(), 0, 0});
        }
        p++;
        break;
      case '[': {
        p++;
        bracket b;
        if (!parse_bracket(p, end, b, message)) return false;
        bool ascii = true;
        for (const bracket::member &m : b.members) ascii = ascii && m.high < 0x80;
        if (char_mode && ascii_text && (b.negated || !ascii)) {
          emit_ascii_bracket(b, out, set);
          if (groups.empty()) items.push_back({top_item::SET, 0, set, 0, 0});
          break;
        }
        if (char_mode && !ascii) {
          invalid = emit_char_bracket(b, out) || invalid;
          if (groups.empty()) top_other();
          break;
        }
        emit_byte_bracket(b, out, set);
        // in character mode a negated bracket of ASCII members matches any
        // other character, of however many bytes
        if (char_mode && b.negated) {
          invalid = true;
          out.insert(out.size() - 1, "\\x{80}-\\x{ff}");
          out.insert(here, 1, '(');
          out += '|';
          out += utf8_sequence;
          out += ')';
          if (groups.empty()) items.push_back({top_item::SET, 0, set, 0, 0, true});
        } else if (groups.empty()) {
          items.push_back({top_item::SET, 0, set, 0, 0});
        }
        break;
      }
      case '\\':
        if (p + 1 == end) {
          message = "Premature end of regular expression";
          return false;
        }
        [[fallthrough]];
      default: {
        // in character mode a character of several bytes, or the stand-in
        // of an invalid byte, is one atom
        uint32_t ch = pattern_char(p, end);
        if (ch < 0x80 || !char_mode) {
          put_literal(out, static_cast<unsigned char>(ch));
          if (groups.empty()) top_literal(static_cast<unsigned char>(ch));
          break;
        }
        if (ascii_text) {
          out += no_byte;
        } else if (ch >= invalid_base) {
          invalid = true;
          put_stand_in(out, static_cast<unsigned char>(ch - invalid_base));
        } else {
          char bytes[4];
          size_t n = utf8_encode(ch, bytes);
          out += '(';
          for (size_t i = 0; i < n; i++) put_literal(out, static_cast<unsigned char>(bytes[i]));
          out += ')';
        }
        if (groups.empty()) top_other();
        break;
      }
    }
    atom = here;
    repeated = false;
  }
  if (!groups.empty()) {
    message = "Unmatched \\(";
    return false;
  }
  find_shape(items, alternation, shape);
  shape.invalid_chars = invalid;
  shape.caret = caret;
  return true;
}

bool ere_translate(const char *pattern, size_t len, std::string &out, ere_shape &shape, const char *&message) {
  return translate(pattern, len, false, out, shape, message);
}

// How common a byte is in text, roughly: letters by their frequency in
// English, blanks and digits above them.
static int commonness(unsigned char c) {
  static const char order[] = " etaoinshrdlcumwfgypbvkjxqz";
  if (c == ' ' || c == '\t' || c == '\n') return 40;
  if (c >= '0' && c <= '9') return 35;
  unsigned char lower = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  const char *at = lower != 0 ? strchr(order, lower) : nullptr;
  if (at != nullptr) return 30 - static_cast<int>(at - order);
  return 0;
}

// the position in lit of its rarest byte, which a search looks for first
static size_t rarest_byte(const std::string &lit) {
  size_t key = 0;
  for (size_t i = 1; i < lit.size(); i++)
    if (commonness(static_cast<unsigned char>(lit[i])) < commonness(static_cast<unsigned char>(lit[key]))) key = i;
  return key;
}

// The library's compiled form of the translation text, or null with message set.
static ere_pattern *compile_translation(const std::string &text, ere_shape shape, bool fold, const char *&message) {
  if (fold) {  // the shortcuts compare bytes as they are
    bool invalid = shape.invalid_chars;
    shape = ere_shape();
    shape.invalid_chars = invalid;
  }
  shape.key = rarest_byte(shape.required);
  re2::RE2::Options options;
  options.set_posix_syntax(true);
  options.set_longest_match(true);
  options.set_one_line(true);
  options.set_dot_nl(true);
  options.set_encoding(re2::RE2::Options::EncodingLatin1);
  options.set_case_sensitive(!fold);
  options.set_log_errors(false);
  options.set_max_mem(int64_t(64) << 20);
  auto *p = new ere_pattern(text, options, std::move(shape));
  if (p->re.ok()) return p;
  switch (p->re.error_code()) {
    case re2::RE2::ErrorRepeatSize:
    case re2::RE2::ErrorPatternTooLarge: message = "Regular expression too big"; break;
    default: message = "Invalid regular expression"; break;
  }
  delete p;
  return nullptr;
}

const std::string *ere_required_ascii(const ere_pattern *p) {
  const std::string &r = p->shape.required;
  if (r.empty()) return nullptr;
  for (char c : r)
    if (static_cast<unsigned char>(c) >= 0x80) return nullptr;
  return &r;
}

ere_pattern *ere_compile(const char *pattern, size_t len, bool fold, const char *&message) {
  std::string text;
  ere_shape shape;
  if (!ere_translate(pattern, len, text, shape, message)) return nullptr;
  ere_pattern *p = compile_translation(text, std::move(shape), fold, message);
  if (p == nullptr || !char_mode) return p;
  std::string ascii;
  if (!translate(pattern, len, true, ascii, shape, message)) {
    delete p;
    return nullptr;
  }
  if (ascii != text) {
    p->ascii.reset(compile_translation(ascii, std::move(shape), fold, message));
    if (p->ascii == nullptr) {
      delete p;
      return nullptr;
    }
  }
  return p;
}

void ere_free(ere_pattern *p) { delete p; }

// Where the literal lit first occurs in text[from..len), or -1.  The byte at
// key is looked for with memchr; when it turns out common in this text, the
// next position of the literal takes its place.
static ptrdiff_t find_literal(const std::string &lit, size_t key, const char *text, size_t len, size_t from) {
  size_t n = lit.size();
  if (n == 1) {
    const void *hit = memchr(text + from, lit[0], len - from);
    return hit == nullptr ? -1 : static_cast<const char *>(hit) - text;
  }
  const char *start = text + from, *end = text + len;
  int misses = 0;
  while (static_cast<size_t>(end - start) >= n) {
    const char *hit = static_cast<const char *>(memchr(start + key, lit[key], static_cast<size_t>(end - start) - key));
    if (hit == nullptr) return -1;
    start = hit - key;
    if (static_cast<size_t>(end - start) < n) return -1;
    if (memcmp(start, lit.data(), n) == 0) return start - text;
    start++;
    if (++misses == 16) {
      key = (key + 1) % n;
      misses = 0;
    }
  }
  return -1;
}

static void set_registers(rx_registers *regs, ptrdiff_t at, ptrdiff_t end) {
  if (regs == nullptr) return;
  for (int i = 0; i < 10; i++) regs->start[i] = regs->end[i] = -1;
  regs->start[0] = at;
  regs->end[0] = end;
}

// 0 when text[at] starts a character, else the end of the character it is
// inside of.
static size_t end_of_holding_char(const char *text, size_t len, size_t at) {
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  if (at >= len || (t[at] & 0xc0) != 0x80) return 0;
  for (size_t j = 1; j <= 3 && j <= at; j++) {
    if ((t[at - j] & 0xc0) == 0x80) continue;
    size_t n = char_size(text + at - j, text + len);
    return n > j ? at - j + n : 0;
  }
  return 0;
}

// A text for the searches of a pattern that may match invalid bytes: the
// original from offset from on, each invalid byte replaced by its stand-in.
// When from is not 0 one placeholder byte stands before it, so that "^"
// does not match there.
struct mapped_text {
  std::string bytes;
  std::vector<size_t> stand_ins;  // the original offsets of the invalid bytes, ascending
  size_t from = 0;
  size_t base = 0;  // where the original's offset from is in bytes

  // The offset in bytes of the original offset at (from <= at).
  size_t mapped(size_t at) const {
    size_t before = static_cast<size_t>(std::lower_bound(stand_ins.begin(), stand_ins.end(), at) - stand_ins.begin());
    return base + (at - from) + before;
  }
  // The original offset of the offset at in bytes, at a character's start.
  size_t original(size_t at) const {
    if (at <= base) return from;
    // the stand-ins that begin before at: the k-th begins at mapped(stand_ins[k])
    size_t lo = 0, hi = stand_ins.size();
    while (lo < hi) {
      size_t k = (lo + hi) / 2;
      if (base + (stand_ins[k] - from) + k < at)
        lo = k + 1;
      else
        hi = k;
    }
    return from + (at - base) - lo;
  }
};

// Fill m from text[from..len), from at a character's start.
static void map_text(const char *text, size_t len, size_t from, mapped_text &m) {
  m.bytes.clear();
  m.stand_ins.clear();
  m.from = from;
  m.base = from > 0 ? 1 : 0;
  m.bytes.reserve(len - from + m.base + 16);
  if (m.base != 0) m.bytes += '\n';
  const char *end = text + len;
  for (const char *p = text + from; p < end;) {
    const char *run = p;
    while (p < end && static_cast<unsigned char>(*p) < 0x80) p++;
    while (p < end && static_cast<unsigned char>(*p) >= 0x80) {
      size_t n = char_size(p, end);
      if (n == 1) break;
      p += n;
    }
    m.bytes.append(run, static_cast<size_t>(p - run));
    if (p < end && static_cast<unsigned char>(*p) >= 0x80) {
      auto b = static_cast<unsigned char>(*p);
      m.stand_ins.push_back(static_cast<size_t>(p - text));
      m.bytes += static_cast<char>(stand_in_lead(b));
      m.bytes += static_cast<char>(stand_in_trail(b));
      p++;
    }
  }
}

// The copy of the last text with invalid bytes that a search mapped, reused
// by the next searches of the same text with the same memo; mappings numbers
// the copies made.
static mapped_text scratch;

// whether the n bytes at s are ASCII; mostly a few bytes
static bool all_ascii(const char *s, size_t n) {
  unsigned char any = 0;
  for (size_t i = 0; i < n; i++) any |= static_cast<unsigned char>(s[i]);
  return any < 0x80;
}
static const char *scratch_text = nullptr;  // the text it was made from
static uint64_t mappings = 0;

// What the characters of text[from..len) are: what memo (may be null) knows
// of the same text, else checked and kept there.
static text_chars text_kind(const char *text, size_t len, size_t from, rx_text_memo *memo) {
  const char *begin = text + from, *end = text + len;
  if (memo != nullptr && memo->from != nullptr && memo->end == end && begin >= memo->from)
    return static_cast<text_chars>(memo->kind);
  text_chars kind = classify_chars(begin, len - from);
  if (memo != nullptr) {
    memo->end = end;
    memo->from = begin;
    memo->kind = static_cast<uint8_t>(kind);
    memo->mapping = 0;
  }
  return kind;
}

// Scratch made the mapped copy for a search of text[0..len) from offset
// from: the copy memo (may be null) has of this text when it serves, else one
// made now; caret tells that the pattern has a "^", which matches only at
// the start of text.  Returns by how much text starts after scratch_text.
static size_t mapped_copy(const char *text, size_t len, size_t from, bool caret, rx_text_memo *memo) {
  const char *made_from = scratch_text + scratch.from;
  bool reuse = memo != nullptr && memo->mapping != 0 && memo->mapping == mappings && memo->end == text + len &&
               made_from <= text + from && (!caret || from > 0 || text == scratch_text);
  if (!reuse) {
    map_text(text, len, from, scratch);
    scratch_text = text;
    ++mappings;
    if (memo != nullptr) memo->mapping = mappings;
  }
  return static_cast<size_t>(text - scratch_text);
}

// The search of ere_search in text whose characters the pattern can only
// match whole: every byte is looked at as it is.
static ptrdiff_t search_bytes(const ere_pattern *p, const char *text, size_t len, size_t start, size_t range,
                              rx_registers *regs) {
  const ere_shape &shape = p->shape;
  if (shape.literal_only) {
    ptrdiff_t at = find_literal(shape.required, shape.key, text, len, start);
    if (at < 0 || static_cast<size_t>(at) > start + range) return -1;
    set_registers(regs, at, at + static_cast<ptrdiff_t>(shape.required.size()));
    return at;
  }
  if (shape.single_set) {
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    size_t i = start, last = start + range;
    while (i <= last && i < len && !shape.set.test(t[i])) i++;
    if (i > last || i >= len) return -1;
    size_t e = i + 1;
    if (shape.set_plus)
      while (e < len && shape.set.test(t[e])) e++;
    set_registers(regs, static_cast<ptrdiff_t>(i), static_cast<ptrdiff_t>(e));
    return static_cast<ptrdiff_t>(i);
  }
  if (!shape.sequence.empty()) {
    // every match has the same length: the leftmost is around the first
    // occurrence of the literal where the other sets fit
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    size_t n = shape.sequence.size(), k = shape.required_at, from = start + k;
    while (from <= len) {
      ptrdiff_t hit = find_literal(shape.required, shape.key, text, len, from);
      if (hit < 0) return -1;
      size_t at = static_cast<size_t>(hit) - k;
      if (at > start + range || at + n > len) return -1;
      size_t i = 0;
      while (i < n && shape.sequence[i].test(t[at + i])) i++;
      if (i == n) {
        set_registers(regs, static_cast<ptrdiff_t>(at), static_cast<ptrdiff_t>(at + n));
        return static_cast<ptrdiff_t>(at);
      }
      from = static_cast<size_t>(hit) + 1;
    }
    return -1;
  }
  // every match holds this literal: where it is missing nothing matches
  if (!shape.required.empty() && find_literal(shape.required, shape.key, text, len, start) < 0) return -1;
  re2::StringPiece whole(text, len), m;
  if (regs == nullptr && range >= len - start)  // only whether: the cheapest question
    return p->re.Match(whole, start, len, re2::RE2::UNANCHORED, nullptr, 0) ? static_cast<ptrdiff_t>(start) : -1;
  if (!p->re.Match(whole, start, len, re2::RE2::UNANCHORED, &m, 1)) return -1;
  size_t at = static_cast<size_t>(m.data() - text);
  if (at > start + range) return -1;
  set_registers(regs, static_cast<ptrdiff_t>(at), static_cast<ptrdiff_t>(at + m.size()));
  return static_cast<ptrdiff_t>(at);
}

ptrdiff_t ere_search(const ere_pattern *p, const char *text, size_t len, size_t start, size_t range,
                     rx_registers *regs, rx_text_memo *memo) {
  if (start > len) return -1;
  if (range > len - start) range = len - start;
  if (!char_mode) return search_bytes(p, text, len, start, range, regs);
  size_t after = end_of_holding_char(text, len, start);
  if (after != 0) {  // a search from inside a character begins after it
    if (after - start > range) return -1;
    range -= after - start;
    start = after;
  }
  if ((p->ascii == nullptr && !p->shape.invalid_chars) || p->shape.single_set)
    return search_bytes(p, text, len, start, range, regs);
  if (p->ascii != nullptr && p->ascii->shape.single_set) {
    // One character of a set, or a run of them: the answer for ASCII holds
    // when the characters it looked at, up to the one that ended the run,
    // are ASCII; the answer in the text as it is holds when none of them,
    // the match included, is an invalid byte (the text may hold bytes that
    // look like stand-ins).  Only these are checked, not the rest of the text.
    bool plus = p->ascii->shape.set_plus;
    rx_registers own;
    rx_registers *found = regs != nullptr ? regs : &own;  // a later search overwrites what does not hold
    ptrdiff_t at = search_bytes(p->ascii.get(), text, len, start, range, found);
    size_t seen = at < 0 ? start + range : static_cast<size_t>(plus ? found->end[0] : at);
    if (all_ascii(text + start, std::min(seen + 1, len) - start)) return at;
    at = search_bytes(p, text, len, start, range, found);
    if (at >= 0) {
      size_t upto = static_cast<size_t>(found->end[0]);
      if (plus && upto < len) upto += char_size(text + upto, text + len);
      if (chars_all_valid(text + start, upto - start)) return at;
    }
  }
  text_chars kind;
  if (regs == nullptr && range == len - start && p->ascii != nullptr &&
      (memo == nullptr || memo->from == nullptr)) {
    // Only whether: a match of the ASCII form is ASCII bytes, whole
    // characters that the pattern as it is matches too, in any text.  Only
    // when it finds none does the text need a look.
    if (search_bytes(p->ascii.get(), text, len, start, range, nullptr) >= 0) return static_cast<ptrdiff_t>(start);
    kind = text_kind(text, len, start, memo);
    if (kind == text_chars::ascii) return -1;
  } else {
    kind = text_kind(text, len, start, memo);
    if (kind == text_chars::ascii && p->ascii != nullptr)
      return search_bytes(p->ascii.get(), text, len, start, range, regs);
  }
  if (kind != text_chars::invalid || !p->shape.invalid_chars) return search_bytes(p, text, len, start, range, regs);
  size_t delta = mapped_copy(text, len, start, p->shape.caret, memo);  // offsets in scratch are those of text + delta
  const mapped_text &m = scratch;
  size_t from = m.mapped(start + delta), limit = m.mapped(start + delta + range);
  ptrdiff_t at = search_bytes(p, m.bytes.data(), m.bytes.size(), from, limit - from, regs);
  if (at < 0) return -1;
  if (regs != nullptr) {
    regs->start[0] = static_cast<ptrdiff_t>(m.original(static_cast<size_t>(regs->start[0])) - delta);
    regs->end[0] = static_cast<ptrdiff_t>(m.original(static_cast<size_t>(regs->end[0])) - delta);
  }
  return static_cast<ptrdiff_t>(m.original(static_cast<size_t>(at)) - delta);
}

ptrdiff_t ere_match(const ere_pattern *p, const char *text, size_t len, size_t pos, rx_registers *regs) {
  if (pos > len) return -1;
  const char *t = text;
  size_t n = len, at = pos;
  const mapped_text &m = scratch;
  bool mapped = false;
  if (char_mode) {
    if (end_of_holding_char(text, len, pos) != 0) return -1;
    text_chars kind =
        p->ascii != nullptr || p->shape.invalid_chars ? classify_chars(text + pos, len - pos) : text_chars::valid;
    if (kind == text_chars::ascii && p->ascii != nullptr) {
      p = p->ascii.get();
    } else if (kind == text_chars::invalid && p->shape.invalid_chars) {
      mapped_copy(text, len, pos, true, nullptr);
      mapped = true;
      t = m.bytes.data();
      n = m.bytes.size();
      at = m.base;
    }
  }
  re2::StringPiece whole(t, n), found;
  if (!p->re.Match(whole, at, n, re2::RE2::ANCHOR_START, &found, 1)) return -1;
  size_t end = at + found.size();
  if (mapped) end = m.original(end);
  set_registers(regs, static_cast<ptrdiff_t>(pos), static_cast<ptrdiff_t>(end));
  return static_cast<ptrdiff_t>(end - pos);
}
