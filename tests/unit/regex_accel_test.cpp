// Unit tests of the search accelerators: the required literal, and random patterns searched with and without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "regex/accel.h"
#include "regex/code.h"
#include "regex/regex.h"
#include "regex_test_support.h"

namespace {

// Gives the literal and the furthest offset from a match's start at which it can begin, as in "bar
// 2", or "-" when the pattern has no literal. A string result lets a table row state both values
// at once.
std::string found_literal(const std::string &pattern, bool fold = false) {
  pattern_holder h(pattern, fold);
  EXPECT_EQ(h.error, nullptr) << pattern;
  rx_accel *a = rx_accel_of(&h.p);
  if (a->literal.bytes.empty()) return "-";
  std::string out = a->literal.bytes;
  out += ' ';
  // SIZE_MAX marks a literal with no upper bound on its offset, as for "qz" behind the loop in
  // "(ab|cd)+qz".
  out += a->literal.max_offset == SIZE_MAX ? std::string("any") : std::to_string(a->literal.max_offset);
  return out;
}

// A literal must lie on every path through the pattern, which is why "a|b" has none and "ab?c"
// keeps just "a". The offset is the longest way to it: in "(foo|foobar)x" the "x" comes after 3 or
// 6 bytes, so the row wants 6.
TEST(RegexLiteral, LongestRunOnEveryPath) {
  const struct {
    const char *pattern;
    bool fold;
    const char *want;
  } cases[] = {
      {"foo12[0-9]bar", false, "foo12 0"},
      {"x[0-9]bar", false, "bar 2"},
      {"(ab|cd)+qz", false, "qz any"},
      {"[0-9]+q", false, "q any"},
      {"(abc)+", false, "abc 0"},
      {"a\\<b", false, "ab 0"},  // an assertion between consumes nothing
      {"ab?c", false, "a 0"},
      {"(foo|foobar)x", false, "x 6"},
      {"a|b", false, "-"},
      {"(a|b)c*", false, "-"},
      {"x*", false, "-"},
      {"FOO", true, "foo 0"},
      {"(a)\\1bc", false, "bc any"},  // a back-reference has no bound
  };
  for (const auto &c : cases) EXPECT_EQ(found_literal(c.pattern, c.fold), c.want) << c.pattern;
  // Both strings need explicit lengths, or the NUL would end them: the pattern has 3 bytes and the
  // wanted text has 5, counting the space and the "0".
  EXPECT_EQ(found_literal(std::string("a\0b", 3)), std::string("a\0b 0", 5));
}

// The longer texts put the hit well past the first bytes or behind many false starts. In 33 "x"
// followed by "yz", the match begins at the last "x", offset 32.
TEST(RegexLiteral, FindsFoldedAndNulBytes) {
  const struct {
    const char *pattern;
    bool fold;
    std::string text;
    ptrdiff_t want;
  } cases[] = {
      {"foo", true, "xxFoOxx", 2},
      {"foo", true, "xxfo", -1},
      {"a-b", true, std::string(36, 'z') + "A-B", 36},
      {"ab", false, std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0ab", 21), 19},
      {"ab", false, "aab", 1},
      {"zz", false, std::string(40, 'z'), 0},
      {"xyz", false, std::string(33, 'x') + "yz", 32},
  };
  for (const auto &c : cases) {
    pattern_holder h(c.pattern, c.fold);
    rx_accel *a = rx_accel_of(&h.p);
    ASSERT_FALSE(a->literal.bytes.empty());
    // Calls the literal scan directly, from offset 0, so that the matcher cannot hide a wrong
    // position. SIZE_MAX means not found and is turned into -1 for the table.
    size_t at = rx_next_literal(a->literal, reinterpret_cast<const unsigned char *>(c.text.data()),
                                c.text.size(), 0);
    EXPECT_EQ(at == SIZE_MAX ? -1 : static_cast<ptrdiff_t>(at), c.want) << c.pattern << " in " << c.text;
  }
}

// ---- random patterns against the plain engine ----

struct pattern_maker {
  // Held by reference so that patterns, texts and start offsets draw from one stream; one seed
  // then repeats the whole run.
  std::mt19937_64 &rng;
  bool backrefs;
  // The highest group number that a back-reference may use. It stops changing once more than nine
  // groups have been opened, so the digit written after the backslash stays within 1 to 9.
  int closed = 0;
  int groups = 0;
  int nesting = 0;  // the deepest nesting of repetitions made
  unsigned pick(unsigned n) { return static_cast<unsigned>(rng() % n); }

  // repeats: how many repetitions enclose the atom (the plain engine is
  // exponential in that nesting)
  void atom(std::string &out, int depth, int repeats) {
    static const char *const leaves[] = {"a", "b", "c", "A", ".", "\\n", "[ab]", "[^a]", "[a-c]",
                                         "^", "$", "\\<", "\\>", "\\b", "\\B", "\\w", "\\W",
                                         "\\`", "\\'", "x", " ", "ab", "ba"};
    static const char *const ops[] = {"*", "*", "+", "?", "{2}", "{1,3}", "{0,}", "", "", "",
                                      "", "", "", ""};
    const char *op = repeats < 2 ? ops[pick(14)] : "";
    // `interval` keeps its value even when the next line clears `op`, so the depth sum below has
    // to test `*op` as well. An interval that is kept counts as two levels, which stops its
    // contents from repeating at all.
    bool interval = *op == '{';
    if (interval && repeats > 0) op = "";  // an interval copies its item: keep it outermost
    int inner = repeats + (*op ? 1 : 0) + (interval && *op ? 1 : 0);
    if (inner > nesting) nesting = inner;
    // Values from 24 up lead to groups, back-references and the special leaves. At depth 3 the
    // range ends at 23, so just plain leaves and the newline remain and the recursion must end.
    unsigned k = pick(depth < 3 ? 30 : 24);
    if (k < 23) {
      out += leaves[k];
    } else if (k == 23) {
      out += '\n';
    } else if (backrefs && closed > 0 && k == 24) {
      out += '\\';
      out += static_cast<char>('1' + pick(static_cast<unsigned>(closed)));
    } else if (k == 25) {
      out += pick(2) ? "[[:alpha:]_]" : std::string(1, '\0');
    } else {
      // Counted before the body is made, so that nested groups get later numbers, in the order of
      // their opening parentheses.
      groups++;
      out += '(';
      alternatives(out, depth + 1, inner);
      out += ')';
      if (groups <= 9) closed = groups;
    }
    out += op;
  }
  void sequence(std::string &out, int depth, int repeats) {
    // Zero atoms is a possible draw, which yields empty groups and empty alternatives such as
    // "(|a)".
    unsigned n = pick(4);
    for (unsigned i = 0; i < n; i++) atom(out, depth, repeats);
  }
  void alternatives(std::string &out, int depth, int repeats) {
    sequence(out, depth, repeats);
    while (pick(4) == 0) {
      out += '|';
      sequence(out, depth, repeats);
    }
  }
};
std::string random_text(std::mt19937_64 &rng, size_t longest) {
  static const char letters[] = {'a', 'b', 'c', 'A', 'B', 'x', ' ', '\n', '_', '1', '\0', 'a', 'b'};
  size_t n = rng() % (longest + 1);
  std::string t;
  for (size_t i = 0; i < n; i++) t += letters[rng() % sizeof letters];
  return t;
}

// Puts the position, the length and the nine group registers into one string for comparison. On a
// failed search just the negative result is returned, so the registers are not compared then.
std::string outcome(rx_pattern &p, const std::string &text, size_t start) {
  rx_registers regs;
  memset(&regs, 0, sizeof regs);
  ptrdiff_t at = rx_search(&p, text.data(), text.size(), start, text.size() - start, &regs);
  if (at < 0) return std::to_string(at);
  std::string out = std::to_string(at);
  out += ',';
  out += std::to_string(regs.end[0] - regs.start[0]);
  for (int r = 1; r < 10; r++) {
    out += ' ';
    out += std::to_string(regs.start[r]);
    out += ':';
    out += std::to_string(regs.end[r]);
  }
  return out;
}

// Runs `cases` random patterns, each on several texts, with every combination
// of the accelerators, against the plain engine.
void compare_with_plain(uint64_t seed, long cases) {
  std::mt19937_64 rng(seed);
  // One row of flags per pattern holder below: the entry at index s is used with `fast[s]`.
  const unsigned settings[] = {0, RX_NO_TRIES, RX_NO_LITERAL | RX_NO_TRIES, RX_NO_DFA};
  long by_dfa = 0;
  for (long n = 0; n < cases; n++) {
    pattern_maker make{rng, rng() % 4 == 0};
    std::string pattern;
    make.alternatives(pattern, 0, 0);
    bool fold = rng() % 4 == 0;
    pattern_holder plain(pattern, fold);
    if (plain.error != nullptr) continue;
    // Each setting gets its own compiled pattern, because the accelerators are kept in the pattern
    // and one setting's search would otherwise leave them to the next.
    pattern_holder fast0(pattern, fold), fast1(pattern, fold), fast2(pattern, fold),
        fast3(pattern, fold);
    pattern_holder *fast[] = {&fast0, &fast1, &fast2, &fast3};
    for (int k = 0; k < 6; k++) {
      // Nested repetitions can make the plain engine exponential in the text's length, so those
      // patterns get texts of at most 10 bytes instead of 20.
      std::string text = random_text(rng, make.nesting > 1 ? 10 : 20);
      // The condition is `text.empty() || rng() % 3`, so about a third of the non-empty texts may
      // start past 0, up to and including the text's end.
      size_t start = text.empty() || rng() % 3 ? 0 : rng() % (text.size() + 1);
      std::string want;
      bool any;
      {
        accel_setting off(RX_NO_LITERAL | RX_NO_DFA);
        want = outcome(plain.p, text, start);
        // `rx_test` takes no start offset, so its expected answer comes from a separate search of
        // the whole text and not from `want`.
        any = rx_search(&plain.p, text.data(), text.size(), 0, text.size(), nullptr) >= 0;
      }
      for (int s = 0; s < 4; s++) {
        accel_setting off(settings[s]);
        ASSERT_EQ(outcome(fast[s]->p, text, start), want)
            << "pattern /" << pattern << "/ fold " << fold << " setting " << settings[s]
            << " start " << start << " text [" << text << "]";
        ASSERT_EQ(rx_test(&fast[s]->p, text.data(), text.size()), any)
            << "pattern /" << pattern << "/ fold " << fold << " setting " << settings[s]
            << " text [" << text << "]";
      }
    }
    if (fast1.p.accel && fast1.p.accel->leftmost) by_dfa++;
  }
  // most patterns have no back-reference: the DFA must have taken them
  EXPECT_GT(by_dfa, cases / 2);
}

TEST(RegexAccel, SameAsPlainEngineOnRandomPatterns) {
  long cases = 3000;
  if (const char *env = getenv("YAWK_REGEX_FUZZ_CASES")) cases = atol(env);
  uint64_t seed = 12345;
  if (const char *env = getenv("YAWK_REGEX_FUZZ_SEED")) seed = strtoull(env, nullptr, 10);
  size_t saved_cap = rx_dfa_cap;  // a small cap makes the DFA drop its states often
  if (const char *env = getenv("YAWK_REGEX_FUZZ_CAP")) rx_dfa_cap = strtoull(env, nullptr, 10);
  compare_with_plain(seed, cases);
  // Reached even after a mismatch: a failed ASSERT returns from `compare_with_plain`, not from
  // this test, so the cap does not leak into later tests.
  rx_dfa_cap = saved_cap;
}

TEST(RegexAccel, NestedStarWithoutMatchIsAnsweredByTheDfa) {
  // the backtracker alone takes exponential time here
  accel_setting off(RX_NO_LITERAL | RX_NO_TRIES);
  pattern_holder h("(a*)*b", false);
  std::string text(30, 'a');
  EXPECT_FALSE(rx_test(&h.p, text.data(), text.size()));
  EXPECT_EQ(rx_search(&h.p, text.data(), text.size(), 0, text.size(), nullptr), -1);
  // With the "b" added, the match takes the whole text: 30 times "a" and one "b", so it ends at
  // 31.
  text += 'b';
  rx_registers regs;
  EXPECT_EQ(rx_search(&h.p, text.data(), text.size(), 0, text.size(), &regs), 0);
  EXPECT_EQ(regs.end[0], 31);
}

TEST(RegexAccel, GivesUpPastItsMemoryAndStillAnswers) {
  // the 18th byte from the end must be an "a": a DFA needs 2^18 states
  std::string pattern = "a";
  for (int i = 0; i < 17; i++) pattern += "[ab]";
  pattern += "$";
  std::mt19937_64 rng(7);
  std::string text;
  for (int i = 0; i < 400000; i++) text += "ab"[rng() % 2];
  // This "a" and the 17 "b" after it guarantee a match. The pattern takes exactly 18 bytes up to
  // the end, so the match starts at 400000, behind all the random bytes.
  text += 'a';
  text.append(17, 'b');
  pattern_holder fast(pattern, false), plain(pattern, false);
  ptrdiff_t want;
  {
    accel_setting off(RX_NO_LITERAL | RX_NO_DFA);
    want = rx_search(&plain.p, text.data(), text.size(), 0, text.size(), nullptr);
  }
  ASSERT_GE(want, 0);
  EXPECT_EQ(rx_search(&fast.p, text.data(), text.size(), 0, text.size(), nullptr), want);
  EXPECT_TRUE(rx_test(&fast.p, text.data(), text.size()));
  // Either automaton may be the one that gave up. The answers above must be right regardless, so
  // the search has to carry on by another way.
  EXPECT_TRUE(fast.p.accel->leftmost_failed || fast.p.accel->exists_failed);
}

TEST(RegexAccel, StartsAfreshPastItsMemoryWhenStatesAreReused) {
  // long runs of one text with a few random bytes between: most states come
  // back, so past the (reduced) memory the DFA drops them and goes on
  struct cap_setting {
    // The member initializer runs before the constructor's body, so it saves the cap before the
    // cap is lowered to 65536.
    size_t saved = rx_dfa_cap;
    cap_setting() { rx_dfa_cap = 64 << 10; }
    ~cap_setting() { rx_dfa_cap = saved; }
  } small;
  accel_setting off(RX_NO_LITERAL | RX_NO_TRIES);
  std::string pattern = "a";
  for (int i = 0; i < 17; i++) pattern += "[ab]";
  pattern += "c";
  std::mt19937_64 rng(11);
  std::string text;
  while (text.size() < 400000) {
    text.append(400, 'a');
    for (int i = 0; i < 8; i++) text += "ab"[rng() % 2];
  }
  std::string with_match = text;
  // The pattern takes 19 bytes, so this "c" ends a match that starts at 299999. Both offsets fall
  // inside one run of 400 "a", which makes the bytes between them fit "[ab]".
  with_match[300017] = 'c';
  pattern_holder fast(pattern, false), plain(pattern, false);
  for (const std::string *t : {&text, &with_match}) {
    ptrdiff_t want;
    rx_registers regs, want_regs;
    {
      accel_setting none(RX_NO_LITERAL | RX_NO_DFA);
      want = rx_search(&plain.p, t->data(), t->size(), 0, t->size(), &want_regs);
    }
    EXPECT_EQ(rx_search(&fast.p, t->data(), t->size(), 0, t->size(), &regs), want);
    // The end is compared just for a match; without one, neither search has to have filled its
    // registers.
    if (want >= 0) {
      EXPECT_EQ(regs.end[0], want_regs.end[0]);
    }
    EXPECT_EQ(rx_test(&fast.p, t->data(), t->size()), want >= 0);
  }
  ASSERT_NE(fast.p.accel->leftmost, nullptr);
  EXPECT_FALSE(fast.p.accel->leftmost_failed || fast.p.accel->exists_failed);
  EXPECT_GT(rx_dfa_flushes(fast.p.accel->leftmost), 0u);
}

TEST(RegexAccel, RecompilingDropsTheAccelerators) {
  // The first test makes the accelerators for "abc". If they outlived the second compile, "axz"
  // would be rejected for lacking that literal and "xabc" would still match.
  pattern_holder h("abc", false);
  EXPECT_TRUE(rx_test(&h.p, "xabc", 4));
  ASSERT_EQ(rx_compile("x[yz]", 5, &h.p), nullptr);
  EXPECT_FALSE(rx_test(&h.p, "xabc", 4));
  EXPECT_TRUE(rx_test(&h.p, "axz", 3));
}

}  // namespace
