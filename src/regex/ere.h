// POSIX extended regular expressions through RE2: translation of the pattern text, compiling, searching.
#ifndef YAWK_REGEX_ERE_H
#define YAWK_REGEX_ERE_H

#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

struct rx_registers;
struct rx_text_memo;
struct ere_pattern;

// What the top level of a pattern allows the searches to do without the library.
struct ere_shape {
  bool literal_only = false;  // the pattern is the literal required
  bool single_set = false;    // the pattern is one character of set, with set_plus a run of them
  bool set_plus = false;
  std::bitset<256> set;
  std::string required;       // a literal every match contains (may be empty)
  size_t key = 0;             // where in required the searches look first
  // the pattern is a fixed sequence of one-byte sets, sequence[required_at..]
  // the literal: a match is where the sets fit around an occurrence of it
  std::vector<std::bitset<256>> sequence;
  size_t required_at = 0;
  bool invalid_chars = false; // in character mode it may match a byte that is not part of a valid sequence
  bool caret = false;         // it has a "^"
};

// Translate the ERE pattern[0..len) (any bytes) into the syntax handed to the
// library: escapes decoded as in a regex literal and every literal byte
// quoted, collating symbols and equivalence classes of one character made that
// character, a repetition operator with nothing before it literal, stacked
// repetition operators nested.  False, with message set to one of the engine's
// messages, when the text is no ERE.  Sets shape from the pattern's top level.
bool ere_translate(const char *pattern, size_t len, std::string &out, ere_shape &shape, const char *&message);

// Compile pattern[0..len) for leftmost-longest matching, "." and negated
// brackets matching a newline, "^" and "$" at the ends of the text only.
// Null, with message set, when it does not compile.
ere_pattern *ere_compile(const char *pattern, size_t len, bool fold, const char *&message);
void ere_free(ere_pattern *p);

// A run of ASCII bytes that every match of p holds, as they stand in the text
// (in character mode as well), or null when p gives none.
const std::string *ere_required_ascii(const ere_pattern *p);

// As rx_search and rx_match: the first position in start..start+range where a
// match starts (the longest one there), or -1; the match anchored at pos, or
// -1.  Only pair 0 of regs is filled, the groups are unused (-1).  Without
// regs a search to the end may answer any position of a match: only its sign
// counts.  In character mode a match never starts or ends inside a character,
// and memo (may be null) is as for rx_search.
ptrdiff_t ere_search(const ere_pattern *p, const char *text, size_t len, size_t start, size_t range,
                     rx_registers *regs, rx_text_memo *memo = nullptr);
ptrdiff_t ere_match(const ere_pattern *p, const char *text, size_t len, size_t pos, rx_registers *regs);

#endif
