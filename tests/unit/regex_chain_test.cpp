// Unit tests of the chain matcher: which code it takes, and random rows of items searched with it and with the plain engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "regex/accel.h"
#include "regex/regex.h"
#include "regex_test_support.h"

namespace {

TEST(RegexChain, TakesRowsOfOneByteItemsOnly) {
  const struct {
    const char *pattern;
    bool chain;
  } cases[] = {
      {"[^ ]+", true},         {"[0-9]+\\.[0-9]+ [a-z]+ and", true},
      {"a.d a", true},         {"^x*$", true},
      {"a{2,4}b?", true},      {"\\<[a-z]+\\>", true},
      {"\\w\\W", true},        {"a|b", false},
      {"(ab)+", false},        {"(a)", false},
      {"ab+", true},           {"(ab)*c", false},
      {"a^*", false},  // the loop body holds the anchor
  };
  for (const auto &c : cases) {
    pattern_holder h(c.pattern, false);
    ASSERT_EQ(h.error, nullptr) << c.pattern;
    rx_chain ch;
    EXPECT_EQ(rx_build_chain(&h.p, ch), c.chain) << c.pattern;
  }
  // a long row is left to the general search
  for (int pairs : {100, 150}) {
    std::string pattern;
    for (int i = 0; i < pairs; i++) pattern += "a.";
    pattern_holder h(pattern, false);
    rx_chain ch;
    EXPECT_EQ(rx_build_chain(&h.p, ch), pairs == 100) << pairs << " pairs";
  }
}

// Rows of items, quantifiers and assertions over a small alphabet, so that
// the counts must often give back bytes to the rest.
std::string random_row(std::mt19937_64 &rng) {
  static const char *const items[] = {"a", "b", "A", ".", "[ab]", "[^a]", "[a-c]", "\\w", "\\W",
                                      " ", "[^ ]", "x", "\\n"};
  static const char *const ops[] = {"", "", "", "*", "+", "?", "{2}", "{1,3}", "{0,2}", "{2,}"};
  static const char *const asserts[] = {"^", "$", "\\<", "\\>", "\\b", "\\B", "\\`", "\\'"};
  std::string out;
  unsigned n = 1 + static_cast<unsigned>(rng() % 5);
  for (unsigned i = 0; i < n; i++) {
    if (rng() % 6 == 0) {
      out += asserts[rng() % 8];
      continue;
    }
    out += items[rng() % 13];
    out += ops[rng() % 10];
  }
  return out;
}

std::string random_text(std::mt19937_64 &rng) {
  static const char letters[] = {'a', 'b', 'c', 'A', 'x', ' ', '\n', '_', '1', 'a', 'b', ' '};
  size_t n = rng() % 120;
  std::string t;
  for (size_t i = 0; i < n; i++) t += letters[rng() % sizeof letters];
  return t;
}

std::string outcome(rx_pattern &p, const std::string &text, size_t start) {
  rx_registers regs;
  memset(&regs, 0, sizeof regs);
  ptrdiff_t at = rx_search(&p, text.data(), text.size(), start, text.size() - start, &regs);
  std::string out = std::to_string(at);
  for (int r = 0; at >= 0 && r < 10; r++) {
    out += ' ';
    out += std::to_string(regs.start[r]);
    out += ':';
    out += std::to_string(regs.end[r]);
  }
  return out;
}

TEST(RegexChain, SameAsPlainEngineOnRandomRows) {
  std::mt19937_64 rng(2026);
  long chained = 0;
  for (int n = 0; n < 4000; n++) {
    std::string pattern = random_row(rng);
    bool fold = rng() % 4 == 0;
    pattern_holder fast(pattern, fold), plain(pattern, fold);
    ASSERT_EQ(fast.error, nullptr) << pattern;
    for (int k = 0; k < 8; k++) {
      std::string text = random_text(rng);
      size_t start = rng() % 2 ? 0 : rng() % (text.size() + 1);
      std::string want;
      bool any;
      {
        accel_setting off(RX_NO_LITERAL | RX_NO_DFA);
        want = outcome(plain.p, text, start);
        any = rx_search(&plain.p, text.data(), text.size(), 0, text.size(), nullptr) >= 0;
      }
      ASSERT_EQ(outcome(fast.p, text, start), want)
          << "pattern /" << pattern << "/ fold " << fold << " start " << start << " text [" << text << "]";
      ASSERT_EQ(rx_test(&fast.p, text.data(), text.size()), any)
          << "pattern /" << pattern << "/ fold " << fold << " text [" << text << "]";
    }
    if (fast.p.accel != nullptr && fast.p.accel->chain_state == 2) chained++;
  }
  EXPECT_GT(chained, 3000);  // the rows were searched by the chain, not the general path
}

}  // namespace
