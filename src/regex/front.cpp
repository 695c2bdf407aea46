// The front end: patterns made from values and from regex literals, and the case-folding rule.
#include <cstring>
#include <string>

#include "main/dialect.h"
#include "main/globals.h"
#include "regex/ere.h"
#include "regex/regex.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

// A-Z become a-z; every other byte stays
const unsigned char case_fold_table[256] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 91, 92, 93, 94, 95,
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
    128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
    144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159,
    160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
    176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
    192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
    208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
    224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239,
    240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
};

// The value is taken as a string first, so a number works as a pattern too. Folding needs both the
// caller's request and rules.ignorecase; either one alone leaves the match case-sensitive.
rx_pattern *make_regexp(node *value, bool fold) {
  node *s = string_of(value);
  const char *err = nullptr;
  rx_pattern *p = rx_make(s->string, s->string_length, fold && rules.ignorecase, &err);
  if (p == nullptr) {
    // a generated expression can be huge: its start is enough to find it
    constexpr int SHOWN = 200;
    // The precision caps what is printed at 200 bytes. With rules.ere_regex on, the text is not
    // shortened, whatever its length.
    if (!rules.ere_regex && s->string_length > SHOWN)
      fatal_error("%s: /%.*s.../", err, SHOWN, s->string);
    fatal_error("%s: /%s/", err, s->string);
  }
  return p;
}

// The value of a hex digit in either case, or -1, which ends the digit loop in regex_from_text.
static int hex_digit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The pattern ends at the first "/" with no backslash before it, even inside brackets, or at len
// when there is none. Whatever follows that slash is ignored.
rx_pattern *regex_from_text(const char *text, size_t len, bool fold) {
  if (rules.ere_regex) {  // the ERE translation decodes the escapes itself
    size_t n = 0;
    while (n < len && text[n] != '/') n += text[n] == '\\' && n + 1 < len ? 2 : 1;
    return make_regexp(operand(temp_string(text, n)).get(), fold);
  }
  std::string out;
  // No escape decodes to more bytes than it took up, so len is enough room.
  out.reserve(len);
  size_t i = 0;
  while (i < len && text[i] != '/') {
    char c = text[i++];
    // A backslash that is the last byte has nothing to escape and is kept as it is.
    if (c != '\\' || i == len) {
      out += c;
      continue;
    }
    unsigned char d = static_cast<unsigned char>(text[i]);
    if (d >= '0' && d <= '7') {
      unsigned v = 0;
      // At most three digits are taken: \1014 is byte 65 followed by a plain 4. Three digits can
      // reach 511, hence the mask below.
      for (int k = 0; k < 3 && i < len && text[i] >= '0' && text[i] <= '7'; k++)
        v = v * 8 + static_cast<unsigned>(text[i++] - '0');
      out += static_cast<char>(v & 0xff);
      continue;
    }
    int byte;  // -1: both characters stay for the compiler
    switch (d) {
      case 'a': byte = 7; break;
      case 'b': byte = 8; break;
      case 'f': byte = 12; break;
      case 'n': byte = 10; break;
      case 'r': byte = 13; break;
      case 't': byte = 9; break;
      case 'v': byte = 11; break;
      case 'x': byte = 0; break;
      default: byte = -1; break;
    }
    // With its rule off, the escape is passed on undecoded, like an unknown one.
    bool keep = byte == -1 || (!rules.bell_vtab_escape && (d == 'a' || d == 'v')) ||
                (!rules.hex_escape && d == 'x');
    if (keep) {
      out += '\\';
      out += static_cast<char>(d);
      // Moving past d here stops an escaped slash from ending the loop.
      i++;
      continue;
    }
    i++;
    if (d == 'x') {
      unsigned v = 0;
      int h;
      while (i < len && (h = hex_digit(static_cast<unsigned char>(text[i]))) >= 0) {
        // Any number of digits is read, but only the low eight bits survive: \x141 gives 0x41.
        // With no digits the byte is 0.
        v = (v * 16 + static_cast<unsigned>(h)) & 0xff;
        i++;
      }
      // Where char is signed, \xff makes this -1 again; that is harmless because keep is already
      // settled, and the append restores the same eight bits.
      byte = static_cast<char>(v);
    }
    out += byte;
  }
  return make_regexp(operand(temp_string(out.data(), out.size())).get(), fold);
}

// The fold choice arrives as text: a string that converts to zero, such as "0", means no folding.
bool regex_fold_from_text(const node *v) { return string_to_number(v->string, v->string_length) != 0; }
