// Unit tests of the regex engine: code shapes, compile errors, searches, folding and the front end.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "main/dialect.h"
#include "main/globals.h"
#include "regex/code.h"
#include "regex/regex.h"
#include "value/node.h"
#include "value/value.h"

namespace {

// A pattern with its own storage, made the way the front end makes one.
struct compiled {
  // Value-initialized, so the fields that the constructor does not set start as zero or null
  // before `rx_compile` sees them.
  rx_pattern p{};
  const char *error = nullptr;
  // `initial` is the size of the first code buffer, and 0 means a null buffer. The buffers come
  // from malloc because the compiler may have to grow the code and `rx_release` disposes of them.
  compiled(const std::string &pattern, bool fold = false, size_t initial = 8) {
    p.code_size = initial;
    p.code = initial ? static_cast<unsigned char *>(malloc(initial)) : nullptr;
    p.fastmap = static_cast<char *>(malloc(256));
    p.fold_table = fold ? case_fold_table : nullptr;
    error = rx_compile(pattern.data(), pattern.size(), &p);
  }
  ~compiled() { rx_release(&p); }
  // A copy would hold the same buffer pointers, and both destructors would then release them.
  compiled(const compiled &) = delete;
  compiled &operator=(const compiled &) = delete;
};

// The code as text: "offset name operand" per instruction, jumps by target.
std::string disassemble(const rx_pattern &p) {
  // Indexed by the opcode's value, so the order must follow the opcode numbering. An opcode of 26
  // or more is printed as "?".
  static const char *const names[] = {"?",        "lit",       "bol",      "eol",     "jump",
                                      "push_alt", "pop_jump",  "loop",     "dummy",   "any",
                                      "set",      "not_set",   "(",        ")",       "backref",
                                      "15",       "16",        "17",       "bot",     "eot",
                                      "w",        "W",         "<",        ">",       "b",
                                      "B"};
  std::string out;
  size_t at = 0;
  // Every case must advance `at` by the exact size of its instruction, or the walk would read
  // operands as opcodes.
  while (at < p.code_used) {
    const unsigned char *insn = p.code + at;
    if (!out.empty()) out += " | ";
    out += std::to_string(at);
    out += ' ';
    out += insn[0] < 26 ? names[insn[0]] : "?";
    switch (insn[0]) {
      case op_literal:
        out += ' ';
        // Byte 1 holds the run's length and the characters follow it. They are appended by count,
        // so a NUL in the run is kept.
        out.append(reinterpret_cast<const char *>(insn + 2), insn[1]);
        at += 2 + insn[1];
        break;
      case op_jump: case op_push_alt: case op_pop_jump: case op_loop_jump: case op_push_dummy:
        out += ' ';
        // Offsets count from the end of the 3-byte jump. In "ab*c" the push_alt at 3 holds 6 and
        // leads to 12, and the loop at 9 holds -9 and leads to 3. The signed cast keeps such
        // backward jumps right.
        out += std::to_string(static_cast<ptrdiff_t>(at) + 3 + jump_offset(insn));
        at += 3;
        break;
      case op_set: case op_not_set:
        // The number after "L" is the count of map bytes stored, which ends with the last one
        // needed: "a" is 97, in map byte 12, so "[^a]" has L13. For a negated set the listed
        // characters are those excluded.
        out += " L";
        out += std::to_string(insn[1]);
        out += ' ';
        for (unsigned c = 0; c < 256; c++)
          if (set_has(insn, c)) out += static_cast<char>(c);
        at += 2 + insn[1];
        break;
      case op_group_start: case op_group_end: case op_backref:
        out += std::to_string(insn[1]);
        at += 2;
        break;
      default:
        at += 1;
        break;
    }
  }
  return out;
}

// "pos,len" and " start,end" for each of the first `groups` groups, or "-1".
std::string search(rx_pattern &p, const std::string &text, size_t start, size_t range,
                   int groups) {
  rx_registers regs;
  // The fill pattern is neither 0 nor -1, so a register that the engine fails to write shows up as
  // a wrong number in the comparison.
  memset(&regs, 0x55, sizeof regs);
  ptrdiff_t at = rx_search(&p, text.data(), text.size(), start, range, &regs);
  if (at < 0) return std::to_string(at);
  std::string out = std::to_string(at);
  out += ',';
  out += std::to_string(regs.end[0] - regs.start[0]);
  EXPECT_EQ(regs.start[0], at);
  for (int r = 1; r <= groups; r++) {
    out += ' ';
    out += std::to_string(regs.start[r]);
    out += ',';
    out += std::to_string(regs.end[r]);
  }
  return out;
}

// Each group adds one space to the expected text, so "0,4 0,3" asks for one group. A row can thus
// leave out groups it does not care about.
int groups_in(const std::string &expected) {
  int n = 0;
  for (char c : expected) n += c == ' ';
  return n;
}

struct search_case {
  const char *pattern;
  std::string text;
  const char *expected;  // "pos,len" then " start,end" per group; "-1" for no match
  bool fold = false;
};

void run_cases(const std::vector<search_case> &cases) {
  for (const search_case &k : cases) {
    // Compiled afresh for each row, since a search may rewrite the code's loop instructions. A
    // compile error ends the table at the ASSERT, before the search could run on unusable code.
    compiled c(k.pattern, k.fold);
    ASSERT_EQ(c.error, nullptr) << k.pattern;
    EXPECT_EQ(search(c.p, k.text, 0, k.text.size(), groups_in(k.expected)), k.expected)
        << "pattern \"" << k.pattern << "\" text \"" << k.text << "\"";
  }
}

// "*" puts a push_alt before the item and a loop behind it that returns to the push_alt. "+" adds
// a dummy in front that jumps over the push_alt once, so the first pass cannot be skipped: in
// "ab+" the dummy at 3 leads to 9, and later passes come through 6.
TEST(RegexCompile, InstructionShapes) {
  struct {
    const char *pattern;
    const char *code;
    bool fold;
  } cases[] = {
      {"ab*c", "0 lit a | 3 push_alt 12 | 6 lit b | 9 loop 3 | 12 lit c", false},
      {"ab+", "0 lit a | 3 dummy 9 | 6 push_alt 15 | 9 lit b | 12 loop 6", false},
      {"ab?c", "0 lit a | 3 push_alt 9 | 6 lit b | 9 lit c", false},
      {"a+?", "0 push_alt 9 | 3 lit a | 6 loop 0", false},
      {"*a**", "0 push_alt 9 | 3 lit a | 6 loop 0", false},
      {"a|b|c", "0 push_alt 9 | 3 lit a | 6 jump 15 | 9 push_alt 18 | 12 lit b | 15 jump 21 | 18 lit c",
       false},
      {"a|", "0 push_alt 9 | 3 lit a | 6 jump 9", false},
      // the group's start is recorded once, before its loop
      {"(ab)*", "0 (1 | 2 push_alt 14 | 5 lit ab | 9 )1 | 11 loop 2", false},
      {"x(a|b)", "0 lit x | 3 (1 | 5 push_alt 14 | 8 lit a | 11 jump 17 | 14 lit b | 17 )1", false},
      // a literal run stops before an operator and before "^"
      {"abc^d", "0 lit ab | 4 lit c | 7 bol | 8 lit d", false},
      // anchors and assertions leave the item before them repeatable with them
      {"a$*", "0 push_alt 10 | 3 lit a | 6 eol | 7 loop 0", false},
      {"[A-C]x", "0 set L13 abc | 15 lit x", true},
      {"[A-C]x", "0 set L9 ABC | 11 lit x", false},
      {"[^a]", "0 not_set L13 a", false},
      {"[z-a]", "0 set L0 ", false},
      {"[]a]", "0 set L13 ]a", false},
      {"[a-]", "0 set L13 -a", false},
      {"[\\]]", "0 set L12 ]", false},
      // a backslash in a set stands for the character after it
      {"[a\\b]", "0 set L13 ab", false},
      {"[0\\-9]", "0 set L8 -09", false},
      {"[\\\\]", "0 set L12 \\", false},
      {"[\t\\]]", "0 set L12 \t]", false},
      {"[\\A-\\C]", "0 set L13 abc", true},
      // a class is a class only inside a set
      {"[:alpha:]", "0 set L15 :ahlp", false},
      {"[[:digit:]x-z]", "0 set L16 0123456789xyz", false},
      {"[[:xdigit:]-]", "0 set L13 -0123456789ABCDEFabcdef", false},
      {"[^[:upper:]]", "0 not_set L16 abcdefghijklmnopqrstuvwxyz", true},
      // an interval is copies of the item, the optional ones sharing one exit
      {"ab{2}c", "0 lit a | 3 lit b | 6 lit b | 9 lit c", false},
      {"a{1,3}", "0 lit a | 3 push_alt 15 | 6 lit a | 9 push_alt 15 | 12 lit a", false},
      {"a{2,}", "0 lit a | 3 dummy 9 | 6 push_alt 15 | 9 lit a | 12 loop 6", false},
      {"xa{0}y", "0 lit x | 3 lit y", false},
      // {0,} {1,} {0,1} are exactly * + ?
      {"a{0,}", "0 push_alt 9 | 3 lit a | 6 loop 0", false},
      {"a{1,}", "0 dummy 6 | 3 push_alt 12 | 6 lit a | 9 loop 3", false},
      {"a{0,1}", "0 push_alt 6 | 3 lit a", false},
      // a group's copies keep its number; its start is recorded once
      {"(ab){2}", "0 (1 | 2 lit ab | 6 )1 | 8 lit ab | 12 )1", false},
      {"(a){2}(b)", "0 (1 | 2 lit a | 5 )1 | 7 lit a | 10 )1 | 12 (2 | 14 lit b | 17 )2", false},
      {"a{2}{2}", "0 lit a | 3 lit a | 6 lit a | 9 lit a", false},
      // no valid interval: "{" is an ordinary character
      {"a{", "0 lit a{", false},
      {"x{2,1}", "0 lit x{2,1}", false},
      {"{2}a|{3}", "0 push_alt 12 | 3 lit {2}a | 9 jump 17 | 12 lit {3}", false},
      {"a{256}b{,2}c{1,x}d\\{2}", "0 lit a{256}b{,2}c{1,x}d{2}", false},
      {"\\(ab\\)", "0 lit (ab)", false},
      {"a\\|b\\+\\?\\.", "0 lit a|b+?.", false},
      {"\\1(a)\\1", "0 lit 1 | 3 (1 | 5 lit a | 8 )1 | 10 backref1", false},
      {"(a\\1)", "0 (1 | 2 lit a1 | 6 )1", false},
      {"\\w\\W\\<\\>\\b\\B\\`\\'", "0 w | 1 W | 2 < | 3 > | 4 b | 5 B | 6 bot | 7 eot", false},
      // the escaped letter is not folded into the other operator
      {"\\WA", "0 W | 1 lit a", true},
  };
  for (const auto &k : cases) {
    compiled c(k.pattern, k.fold);
    ASSERT_EQ(c.error, nullptr) << k.pattern;
    EXPECT_EQ(disassemble(c.p), k.code) << k.pattern;
  }
}

// A run has a 2-byte head, its opcode and its length. 300 characters make runs of 127, 127 and 46
// with heads at 0, 129 and 258, so the code takes 3 * 2 + 300 = 306 bytes.
TEST(RegexCompile, LiteralRunsHoldAtMost127Characters) {
  compiled c(std::string(300, 'q'));
  ASSERT_EQ(c.error, nullptr);
  EXPECT_EQ(c.p.code_used, 3u * 2 + 300);
  EXPECT_EQ(c.p.code[1], 127);
  EXPECT_EQ(c.p.code[2 + 127 + 1], 127);
  EXPECT_EQ(c.p.code[2 * 129 + 1], 46);
}

// Ten nested groups still compile, while the eleven in the Errors test do not. The tenth is left
// out of the code but still groups, so registers and back-references stay within 1 to 9.
TEST(RegexCompile, GroupsFromTenOnRecordNothing) {
  std::string ten(10, '('), closing(10, ')');
  compiled nested(ten + "a" + closing);
  ASSERT_EQ(nested.error, nullptr);
  std::string code = disassemble(nested.p);
  EXPECT_NE(code.find("(9"), std::string::npos);
  EXPECT_EQ(code.find("(10"), std::string::npos);
  EXPECT_EQ(code.find(")10"), std::string::npos);
  // eleven groups in a row: the eleventh groups without recording
  run_cases({{"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "abcdefghijk",
              "0,11 0,1 1,2 2,3 3,4 4,5 5,6 6,7 7,8 8,9"},
             {"(a)(b)(c)(d)(e)(f)(g)(h)(i)\\9", "abcdefghii", "0,10"}});
}

// The size rows pass the limit in two ways: 16384 one-byte instructions, and 17000 characters in
// literal runs. A backslash before the last "]" makes it a member, so "[\\]" is an unfinished set.
TEST(RegexCompile, Errors) {
  struct {
    std::string pattern;
    const char *message;
  } cases[] = {
      {"a\\", "Invalid regular expression"},
      {"(a", "Unmatched \\("},
      {"((a)", "Unmatched \\("},
      {"a)", "Unmatched \\)"},
      {"(a))", "Unmatched \\)"},
      {"[abc", "Premature end of regular expression"},
      {"[", "Premature end of regular expression"},
      {"[]", "Premature end of regular expression"},
      {"[^", "Premature end of regular expression"},
      {"[a-", "Premature end of regular expression"},
      {"[\\]", "Premature end of regular expression"},
      {"[a\\", "Premature end of regular expression"},
      {std::string(11, '(') + "a" + std::string(11, ')'), "Nesting too deep"},
      {std::string(16384, '.'), "Regular expression too big"},
      {std::string(17000, 'a'), "Regular expression too big"},
  };
  for (const auto &k : cases) {
    compiled c(k.pattern);
    ASSERT_NE(c.error, nullptr) << k.pattern;
    // The pattern is cut to 40 characters in the failure message, since some rows are thousands of
    // characters long.
    EXPECT_STREQ(c.error, k.message) << k.pattern.substr(0, 40);
  }
}

TEST(RegexCompile, CodeGrowsToTheLimitFromAnyStart) {
  // Starts with no buffer, a tiny one and a moderate one, so that both the first allocation and
  // repeated growth are exercised.
  for (size_t initial : {0, 8, 100}) {
    compiled c(std::string(16000, '.'), false, initial);
    ASSERT_EQ(c.error, nullptr) << initial;
    // Each "." is a single one-byte instruction, so the code is as long as the pattern.
    EXPECT_EQ(c.p.code_used, 16000u);
    EXPECT_LE(c.p.code_size, RX_CODE_LIMIT);
  }
  // patterns of any bytes, NUL included
  compiled nul(std::string("a\0b", 3));
  ASSERT_EQ(nul.error, nullptr);
  EXPECT_EQ(search(nul.p, std::string("xa\0b", 4), 0, 4, 0), "1,3");
}

// The leftmost match wins, and at one position the first alternative that succeeds wins, even if
// shorter: "a|ab" on "ab" takes one byte. A newline is matched by "[^a]" but not by ".", and "^"
// and "$" also hold next to a newline.
TEST(RegexSearch, Basics) {
  run_cases({
      {"b", "abc", "1,1"},
      {"a|ab", "ab", "0,1"},
      {"ab|a", "ab", "0,2"},
      {"x*", "abc", "0,0"},
      {"", "", "0,0"},
      {"a*", "", "0,0"},
      {"$", "abc", "3,0"},
      {"^b", "a\nb", "2,1"},
      {"a$", "a\nb", "0,1"},
      {"^", "ab", "0,0"},
      {".", "\n", "-1"},
      {".", "\nx", "1,1"},
      {"[^a]", "\n", "0,1"},
      {"[^a]", "a", "-1"},
      {"ab*c", "ac", "0,2"},
      {"ab*c", "xabbbc", "1,5"},
      {"ab+", "abbbx", "0,4"},
      {"ab+", "ac", "-1"},
      {"a?b", "b", "0,1"},
      {"*a", "ba", "1,1"},
      {"a**", "aaa", "0,3"},
      {"a+?", "b", "0,0"},
      {"a|b|c", "xc", "1,1"},
      {"|a", "a", "0,0"},
      {"a|", "b", "0,0"},
      {"(ab)+", "xababa", "1,4 1,5"},
      {"\\(ab\\)", "ab(ab)", "2,4"},
      {"a{2}", "aa a{2}", "0,2"},
      {"a{2}", "a a", "-1"},
      {"[]a]", "x]", "1,1"},
      {"[^]a]", "a]b", "2,1"},
      {"[a-]", "x-", "1,1"},
      {"[z-a]", "az", "-1"},
      {"[\\]]", "\\]", "1,1"},
      {"[a\\b]", "x\\b", "2,1"},
      {"[:alpha:]", "xh", "1,1"},
      {"[\x80-\xff]", "a\xe9", "1,1"},
      {"a\nb", "xa\nb", "1,3"},
      {"a.c", "a\nc abc", "4,3"},
  });
}

// A group that took no part reports -1,-1, and a back-reference to it matches the empty text, as
// "(x)?\\1y" does on "y". A reference to a group not yet closed is no reference but the digit
// itself, so "(a\\1)" matches "a1".
TEST(RegexSearch, GroupsAndBackReferences) {
  run_cases({
      {"(a)|b", "b", "0,1 -1,-1"},
      {"(ab)*", "abab", "0,4 0,4"},
      {"(a*)a", "aa", "0,2 0,1"},
      {"(a*)b", "aab", "0,3 0,2"},
      {"x(a|b)*y", "xabay", "0,5 1,4"},
      {"(a)(b)?c", "ac", "0,2 0,1 -1,-1"},
      {"(a)\\1", "aa", "0,2 0,1"},
      {"(a)\\1", "ab", "-1"},
      {"(a|b)\\1", "abb", "1,2 1,2"},
      {"(a\\1)", "a1", "0,2 0,2"},
      {"\\1(a)", "1a", "0,2 1,2"},
      {"(a*)\\1b", "aaaab", "0,5 0,2"},
      {"(x)?\\1y", "y", "0,1 -1,-1"},
      {"(a)\\1", "aA", "0,2 0,1", true},
      {"((a)b)c", "abc", "0,3 0,2 0,1"},
  });
}

TEST(RegexCompile, ClassesAreTheCLocaleOnes) {
  struct {
    const char *name;
    int (*has)(int);
  } classes[] = {{"alpha", isalpha}, {"digit", isdigit}, {"alnum", isalnum}, {"upper", isupper},
                 {"lower", islower}, {"space", isspace}, {"blank", isblank}, {"punct", ispunct},
                 {"print", isprint}, {"graph", isgraph}, {"cntrl", iscntrl}, {"xdigit", isxdigit}};
  for (const auto &k : classes) {
    std::string name = k.name;
    compiled set("[[:" + name + ":]]");
    compiled negated("[^[:" + name + ":]]");
    ASSERT_EQ(set.error, nullptr) << name;
    ASSERT_EQ(negated.error, nullptr) << name;
    for (unsigned c = 0; c < 256; c++) {
      // Bytes from 128 up belong to no class, so they are ruled out before the ctype function is
      // asked.
      bool want = c < 128 && k.has(static_cast<int>(c)) != 0;
      EXPECT_EQ(set_has(set.p.code, c), want) << name << " " << c;
      // The map of a negated set holds the same members as the plain one; the negation is in the
      // opcode alone. A reader of the map must therefore look at the opcode too.
      EXPECT_EQ(set_has(negated.p.code, c), want) << name << " " << c;
      EXPECT_EQ(negated.p.code[0], op_not_set);
    }
  }
}

// An unknown class name falls apart into ordinary members: "[[:foo:]]" is the set of "[", ":", "f"
// and "o", ended by the first "]", followed by a literal "]". That is why it matches "o]".
TEST(RegexSearch, BracketClassesAndEscapes) {
  run_cases({
      {"[[:digit:]]+", "ab123c", "2,3"},
      {"[^[:space:]]+", " \t\nx1 ", "3,2"},
      {"[[:alpha:][:digit:]_]+", "-a_1-", "1,3"},
      {"[[:digit:]-]+", "a1-2b", "1,3"},
      {"[a-c[:digit:]]+", "xb1cd", "1,3"},
      {"[[:upper:]]", "abC", "2,1"},
      // folding: the text is matched as lower case, so upper and lower both take either case
      {"[[:upper:]]", "1b", "1,1", true},
      {"[[:lower:]]x", "1BX", "1,2", true},
      {"[^[:lower:]]", "aB1", "2,1", true},
      // names that are no class, and "[:" that does not end: the bytes as members, as before
      {"[[:foo:]]", "o]", "0,2"},
      {"[[:alpha]", "h", "0,1"},
      {"[[:ALPHA:]]", "A]", "0,2"},
      {"[\t\\]]+", "a]\t]b", "1,3"},
      {"[0\\-9]+", "5-09", "1,3"},
      {"[\\\\]", "a\\", "1,1"},
      {"[\\^a]", "x^", "1,1"},
  });
}

// The upper bound limits the copies but does not anchor the match: "a{1,3}b" on "aaaab" cannot
// take four "a", so the search moves on and matches from 1. Copies are given back when the rest
// needs them, as "a{1,2}ab" shows on "aab".
TEST(RegexSearch, Intervals) {
  run_cases({
      {"a{2}", "aaa", "0,2"},
      {"a{2,}", "baaaa", "1,4"},
      {"a{2,3}", "aaaa", "0,3"},
      {"^a{2,3}$", "aaaa", "-1"},
      {"^a{2,3}$", "aaa", "0,3"},
      {"ba{0}c", "bc bac", "0,2"},
      {"a{1,3}b", "aaaab", "1,4"},
      {"a{2,}a", "aaa", "0,3"},
      {"a{1,2}ab", "aab", "0,3"},
      {"[0-9]{3}-[0-9]{4}", "call 555-1234", "5,8"},
      {"(ab|c){2}d", "abcd", "0,4 0,3"},
      {"x(a|b){1,2}y", "xaby xay", "0,4 1,3"},
      {"(a{2}){2}", "aaa aaaa", "4,4 4,8"},
      {"\\.{3}", "a.. ...", "4,3"},
      {"a{0,255}", std::string(300, 'a'), "0,255"},
      {"(a|b){2}", "ab", "0,2 0,2"},
      // a group copied by an interval spans all its copies, as under "+",
      // and a back-reference repeats the whole span
      {"(a|b){2}\\1", "abab", "0,4 0,2"},
      {"(a|b){2}\\1", "abb", "-1"},
      {"(a){2}\\1", "AaAa", "0,4 0,2", true},
      {"(a){2}\\1", "aaa", "-1", true},
      {"(a){0}b\\1", "b", "0,1 -1,-1"},
      // no interval: literal braces, as before
      {"a{", "xa{", "1,2"},
      {"x{2,1}", "xx x{2,1}", "3,6"},
      {"{2}", "a{2}", "1,3"},
      {"a{,2}", "aa a{,2}", "3,5"},
      {"a{256}", "a{256}", "0,6"},
      {"(a|{1})", "{1}", "0,3 0,3"},
  });
}

TEST(RegexCompile, IntervalsStayWithinTheCodeLimit) {
  // Each copy costs 7 bytes, a literal of 5 and a group end of 2, after a single group start of 2:
  // 2 + 255 * 7 = 1787 bytes, well inside the limit.
  compiled fits("(abc){255}");
  ASSERT_EQ(fits.error, nullptr);
  std::string text;
  for (int k = 0; k < 255; k++) text += "abc";
  // The range 0 allows a start at 0 and nowhere else. The 256th "abc" must stay outside the match,
  // which ends at 255 * 3 = 765.
  EXPECT_EQ(search(fits.p, text + "abc", 0, 0, 1), "0,765 0,765");
  // Stacked intervals multiply: "x{200}{200}" asks for 40000 copies, so the size has to be checked
  // while copies are made and not just while the pattern is read.
  for (const char *pattern : {"[ab]{255}{255}", "(a|b){255}{2}{200}", "x{200}{200}"}) {
    compiled big(pattern);
    EXPECT_STREQ(big.error, "Regular expression too big") << pattern;
  }
}

// The underscore is a word character, and the text's ends count as non-word. So "\\B" fails on
// "a", with a boundary on both sides, and holds in "ab" at 1. "a\\'" needs the true end of the
// text, while "a$" is content with a newline.
TEST(RegexSearch, WordAndTextOperators) {
  run_cases({
      {"\\bfoo", "a foo", "2,3"},
      {"\\bfoo", "afoo", "-1"},
      {"\\<foo\\>", "foo bar", "0,3"},
      {"\\<foo\\>", "foobar foo", "7,3"},
      {"\\bx", "_x", "1,1"},
      {"\\Bo", "o so", "3,1"},
      {"\\b", "", "0,0"},
      {"\\B", "", "-1"},
      {"\\B", "a", "-1"},
      {"\\B", "ab", "1,0"},
      {"x\\>", "x_", "0,1"},
      {"\\<", "  ", "-1"},
      {"\\w+", "abc123_x", "0,6"},
      {"\\W+", "ab-_ c", "2,3"},
      {"\\`a", "ba", "-1"},
      {"\\`a", "ab", "0,1"},
      {"a\\'", "aba", "2,1"},
      {"a\\'", "a\n", "-1"},
      {"a$", "a\n", "0,1"},
      {"\\W", "Aa-", "2,1", true},
  });
}

// The range is how far past `start` a match may begin, so range r tries r + 1 positions. In "bba"
// a start of 0 with range 1 tries 0 and 1 and misses the "a" at 2.
TEST(RegexSearch, StartAndRange) {
  compiled a("a");
  EXPECT_EQ(search(a.p, "aXa", 1, 2, 0), "2,1");
  EXPECT_EQ(search(a.p, "ba", 0, 0, 0), "-1");
  EXPECT_EQ(search(a.p, "bba", 0, 1, 0), "-1");
  EXPECT_EQ(search(a.p, "bba", 2, 50, 0), "2,1");  // a range past the end is cut there
  // A start beyond the end fails at once, whereas a start equal to the length is valid and can
  // still give an empty match, as the last case here shows.
  EXPECT_EQ(search(a.p, "ba", 3, 0, 0), "-1");
  compiled bol("^a");
  // `start` is not the beginning of a line or of the text: "^" looks at the byte before it, here
  // an "a", and fails.
  EXPECT_EQ(search(bol.p, "aa", 1, 1, 0), "-1");
  EXPECT_EQ(search(bol.p, "a\na", 1, 2, 0), "2,1");
  compiled bot("\\`a");
  EXPECT_EQ(search(bot.p, "aa", 1, 1, 0), "-1");
  EXPECT_EQ(search(bot.p, "aa", 0, 2, 0), "0,1");
  compiled word("\\bb");
  EXPECT_EQ(search(word.p, "ab b", 1, 3, 0), "3,1");  // the text before start still counts
  compiled empty("x*");
  EXPECT_EQ(search(empty.p, "abc", 3, 0, 0), "3,0");
}

TEST(RegexSearch, CaseFolding) {
  run_cases({
      {"abc", "xABCx", "1,3", true},
      {"ABC", "xabcx", "1,3", true},
      {"ABC", "xabcx", "-1"},
      {"[A-C]x", "zbX", "1,2", true},
      {"[^a-c]", "ABCd", "3,1", true},
      {"a|B", "xb", "1,1", true},
      {"A*b", "aAab", "0,4", true},
  });
  // the pattern text is folded, not the escapes that name operators
  compiled w("\\W", true);
  // Folding the escape's letter would turn "\\W" into "\\w", which would match this word
  // character.
  EXPECT_EQ(search(w.p, "W", 0, 1, 0), "-1");
}

// The offsets go beyond 65535, so a position or count kept in 16 bits would wrap and give a wrong
// result.
TEST(RegexSearch, LongTextsUseWidePositions) {
  std::string text(100000, 'x');
  text += "needle(42)";
  compiled lit("needle");
  EXPECT_EQ(search(lit.p, text, 0, text.size(), 0), "100000,6");
  compiled grp("\\(([0-9]+)\\)");
  EXPECT_EQ(search(grp.p, text, 0, text.size(), 1), "100006,4 100007,100009");
  compiled any("x*n");
  EXPECT_EQ(search(any.p, text, 0, text.size(), 0), "0,100001");
}

// A pass of a loop may leave a choice to return to, so thousands of passes need as many entries on
// the failure stack. "a*a" on 3000 "a" must first take all of them and then give one back.
TEST(RegexMatch, FailureStackGrowsWithoutLimit) {
  std::string as(3000, 'a');
  run_cases({
      {"a*a", as, "0,3000"},
      {"a*b", as + "b", "0,3001"},
      {"(a|b)*c", std::string(5000, 'a') + "b" + "c", "0,5002 0,5001"},
      {"(ab|a)*c", std::string(4000, 'a') + "c", "0,4001 0,4000"},
  });
}

// A body that can match nothing would repeat forever at one position unless the engine stops such
// passes. The last rows also have 1000 bytes for a body that offers two ways per byte, where a
// failure must still come back in reasonable time.
TEST(RegexMatch, LoopsWithEmptyPassesEnd) {
  run_cases({
      {"(a*)*", "b", "0,0 0,0"},
      {"(a*)*b", "aab", "0,3 0,2"},
      {"(a*)+b", "b", "0,1 0,0"},
      {"(a*)+", "aa", "0,2 0,2"},
      {"(a|)*b", "aab", "0,3 0,2"},
      {"(^)*x", "ax", "1,1"},
      {"(a?)*$", "aaa", "0,3"},
      {"(a*|b)*c", "abbac", "0,5"},
      {"((a*)*)*x", "aaay", "-1"},
      {"(\\<)*a", "a", "0,1"},
      {"(a|b*)*c", std::string(1000, 'a'), "-1"},
      {"(a|b*)*", std::string(1000, 'a') + "c", "0,1000 0,1000"},
  });
}

// A pass of these loops leaves choices of its own (b?, .*, a nested loop)
// above the loop's exit, so leaving the loop cannot be made final even
// though nothing behind it starts like the body.
TEST(RegexMatch, LoopBodiesWithChoicesKeepThem) {
  // In the first row the match starts at 3 and the group's "b?" takes the "b" at 5, so the group's
  // own "b" takes the last one and nothing is left for the final "b". The match exists just
  // because "b?" can still be undone: the group becomes 4,6 and the final "b" takes 6.
  run_cases({
      {"a(ab?b)*b", "cbaaabb", "3,4 4,6"},
      {"^xa(ab?b)*b$", "xaabb", "0,5 2,4"},
      {"ba(aa?.*)+b", "cabaacb", "2,5 4,6"},
      {"(ac?c*.+)*b", "aacabaa", "0,5 0,4"},
      {"b?([b].?)+$", "babbbba", "0,7 0,7"},
      {"(ab?(b)*b*)*b", "abcabba", "0,2 0,1 1,2"},
      {"(a[bc])*c", "ababc", "0,5 0,4"},  // no choice inside: the loop may end for good
  });
}

// The first search that reaches a loop instruction replaces it. It becomes op_pop_jump, which
// drops the saved exit, when what follows cannot start like the body, and op_jump, which keeps
// that exit, otherwise. In "a*a" a final choice would leave no "a" for the end.
TEST(RegexMatch, LoopEndsAreRewrittenOnce) {
  struct {
    const char *pattern, *text;
    // The offset of the loop instruction in the code: a 3-byte push_alt and the body come before
    // it. In "[a-c]*d" the set takes 2 + 13 bytes, so the loop is at 18.
    size_t loop_at;
    unsigned char becomes;
  } cases[] = {
      {"a*b", "aab", 6, op_pop_jump},      // nothing after the loop starts with "a"
      {"a*", "aa", 6, op_pop_jump},        // the loop ends the pattern
      {"a*a", "aa", 6, op_jump},           // the literal behind can start like the body
      {"(a*)a", "aa", 8, op_jump},         // the look passes over the group's end
      {"(a*)b", "aab", 8, op_pop_jump},
      {"[a-c]*d", "abd", 18, op_pop_jump},
      {"[a-c]*b", "abb", 18, op_jump},
      {"[^x]*x", "abx", 21, op_pop_jump},
      {"[^x]*$", "ab", 21, op_jump},       // a newline can continue the body
      {"(ab)*x", "abx", 11, op_pop_jump},  // the body of a group starts with its contents
  };
  for (const auto &k : cases) {
    compiled c(k.pattern);
    ASSERT_EQ(c.error, nullptr);
    // Checked before the search, so that a changed code layout is reported with the disassembly
    // and not mistaken for a wrong rewrite.
    ASSERT_EQ(c.p.code[k.loop_at], op_loop_jump) << k.pattern << ": " << disassemble(c.p);
    ASSERT_GE(rx_search(&c.p, k.text, strlen(k.text), 0, strlen(k.text), nullptr), 0);
    EXPECT_EQ(c.p.code[k.loop_at], k.becomes) << k.pattern;
  }
}

// `null_match` is 1 for "x*" and 2 for "a*$", where the empty match depends on the "$". "(|a)b"
// has 1 too although its matches take a "b", so the value does not promise that the pattern
// matches an empty text.
TEST(RegexFastmap, StartBytesAndEmptyMatches) {
  struct {
    const char *pattern;
    const char *starts;  // every byte that may start a match, in order
    int null_match;
    bool fold;
  } cases[] = {
      {"a*b", "ab", 0, false},
      {"x*", "x", 1, false},
      {"a*$", "\na", 2, false},
      {"foo|bar", "bf", 0, false},
      {"[0-3]x", "0123", 0, false},
      {"\\<x", "x", 0, false},
      {"(|a)b", "ab", 1, false},
      {"Ab", "Aa", 0, true},
      {"[B-C]", "BCbc", 0, true},
  };
  for (const auto &k : cases) {
    compiled c(k.pattern, k.fold);
    ASSERT_EQ(c.error, nullptr);
    rx_compile_fastmap(&c.p);
    std::string starts;
    // Walks the bytes in rising order, so the wanted text must list them that way: "\na" and not
    // "a\n".
    for (int b = 0; b < 256; b++)
      if (c.p.fastmap[b]) starts += static_cast<char>(b);
    EXPECT_EQ(starts, k.starts) << k.pattern;
    EXPECT_EQ(c.p.null_match, k.null_match) << k.pattern;
    EXPECT_EQ(c.p.fastmap_valid, 1);
  }
  compiled any(".");
  rx_compile_fastmap(&any.p);
  // "." does not match a newline, so that byte may not start a match, while the highest byte value
  // may.
  EXPECT_EQ(any.p.fastmap['\n'], 0);
  EXPECT_EQ(any.p.fastmap[0xff], 1);
}

// Each group can be empty, so the map has to follow 300 alternatives before it reaches "z". The
// groups use the letters "a" to "t", so "z" can start a match just by way of all the empty
// branches.
TEST(RegexFastmap, ManyPendingAlternatives) {
  std::string pattern;
  for (int i = 0; i < 300; i++) {
    pattern += "(|";
    pattern += static_cast<char>('a' + i % 20);
    pattern += ')';
  }
  pattern += "z";
  compiled c(pattern);
  ASSERT_EQ(c.error, nullptr);
  EXPECT_EQ(search(c.p, "zz", 0, 2, 0), "0,1");
  EXPECT_EQ(c.p.null_match, 1);
  // a later compile of the same record recomputes the map
  ASSERT_EQ(rx_compile("q", 1, &c.p), nullptr);
  // Compiling marks the map as out of date, and the next search fills it again. With the old map
  // kept, the "q" at 1 would be skipped as a start, since no former path began with it.
  EXPECT_EQ(c.p.fastmap_valid, 0);
  EXPECT_EQ(search(c.p, "zq", 0, 2, 0), "1,1");
  EXPECT_EQ(c.p.null_match, 0);
}

TEST(RegexSearch, WithoutFastmap) {
  compiled c("b+c");
  // The pointer must be cleared along with the free, both to tell the search that there is no map
  // and to keep the destructor from releasing it twice.
  free(c.p.fastmap);
  c.p.fastmap = nullptr;
  EXPECT_EQ(search(c.p, "abbc", 0, 4, 0), "1,3");
  EXPECT_EQ(search(c.p, "abb", 0, 3, 0), "-1");
}

TEST(RegexSyntax, SetReturnsThePreviousWord) {
  // 99 is a mere marker. The second call proves that it was stored and at the same time puts the
  // old word back for the other tests.
  int old = rx_set_syntax(99);
  EXPECT_EQ(rx_set_syntax(old), 99);
}

// ---- front end ----

struct strict_guard {
  // Saved by the member initializer, before the constructor's body replaces the global rules. The
  // destructor then restores whatever was in force, even if a check leaves the test early.
  dialect_rules saved = rules;
  explicit strict_guard(bool on) { rules = on ? strict_dialect : default_dialect; }
  ~strict_guard() { rules = saved; }
};

void free_pattern(rx_pattern *p) { rx_free(p); }

// Builds a pattern from literal text, searches once from 0 and frees it. `literal` is the source
// text between the slashes with its escapes still undecoded.
std::string literal_search(const std::string &literal, const std::string &text, bool fold = false) {
  rx_pattern *p = regex_from_text(literal.data(), literal.size(), fold);
  std::string out = search(*p, text, 0, text.size(), 0);
  free_pattern(p);
  return out;
}

TEST(RegexFront, LiteralEscapes) {
  // The tests may run alone or in any order, so each front-end test that needs the shared node
  // makes it if no earlier one has.
  if (null_string_node == nullptr) init_null_string_node();
  struct {
    std::string literal, text;
    const char *normal, *strict;
  } cases[] = {
      {"a\\tb", "xa\tb", "1,3", "1,3"},
      {"\\x41", "A x41", "0,1", "2,3"},
      {"\\x4142", "AB", "1,1", "-1"},      // every hex digit counts; the low 8 bits stay
      {"\\xg", std::string("g\0g", 3), "1,2", "-1"},
      {"\\101x", "Ax", "0,2", "0,2"},
      {"\\12x", "\nx", "0,2", "0,2"},
      {"\\1234", "S4", "0,2", "0,2"},
      {"a\\/b", "a/b", "0,3", "0,3"},
      {"ab/cd", "xab", "1,2", "1,2"},      // the text ends at an unescaped slash
      {"\\.", "a.", "1,1", "1,1"},
      {"\\\\/", "a\\", "1,1", "1,1"},
      {"\\a\\v", "\a\v av", "0,2", "3,2"},
      {"\\b\\f\\n\\r", "\b\f\n\r", "0,4", "0,4"},
      {"\\y", "y", "0,1", "0,1"},
      {"(a)\\1", std::string("a\1"), "0,2", "0,2"},  // octal: not a back reference
  };
  for (const auto &k : cases) {
    {
      // The inner block ends this guard, and so restores the rules, before the strict guard below
      // saves them.
      strict_guard g(false);
      EXPECT_EQ(literal_search(k.literal, k.text), k.normal) << k.literal;
    }
    strict_guard g(true);
    EXPECT_EQ(literal_search(k.literal, k.text), k.strict) << "strict " << k.literal;
  }
}

TEST(RegexFront, LiteralFoldingAndStrictMode) {
  if (null_string_node == nullptr) init_null_string_node();
  strict_guard g(false);
  EXPECT_EQ(literal_search("abc", "aBc", true), "0,3");
  EXPECT_EQ(literal_search("abc", "aBc", false), "-1");
  EXPECT_EQ(literal_search("\\101B", "ab", true), "0,2");  // decoded bytes fold too
  // Set directly, without a second guard: `g` still holds the rules from before the test and
  // restores them at its end.
  rules = strict_dialect;
  // The caller asks for folding here, but strict mode overrides the request and "aBc" stays
  // unmatched.
  EXPECT_EQ(literal_search("abc", "aBc", true), "-1");
}

TEST(RegexFront, MakeRegexpTakesTheValue) {
  if (null_string_node == nullptr) init_null_string_node();
  node *kept = new_string("b+", 2);
  rx_pattern *p = make_regexp(kept, false);
  EXPECT_EQ(kept->kind, N_value);
  EXPECT_STREQ(kept->string, "b+");
  // "b+" compiles to a dummy, a push_alt, a one-character literal and a loop, 3 bytes each, so 12
  // in all.
  EXPECT_EQ(p->code_used, 12u);
  EXPECT_EQ(search(*p, "abb", 0, 3, 0), "1,2");

  operand temp = temp_string("x", 1);
  // `get()` lends the node while `temp` keeps owning it, so the value must still be readable after
  // the call.
  rx_pattern *q = make_regexp(temp.get(), false);
  EXPECT_STREQ(temp->string, "x");  // the value stays its owner's
  EXPECT_EQ(search(*q, "ax", 0, 2, 0), "1,1");

  node *number = new_number(12);  // a number value compiles its text
  rx_pattern *r = make_regexp(number, false);
  EXPECT_EQ(search(*r, "112", 0, 3, 0), "1,2");
  for (rx_pattern *made : {p, q, r}) free_pattern(made);
}

TEST(RegexFrontDeathTest, CompileErrorsAreFatal) {
  if (null_string_node == nullptr) init_null_string_node();
  // The statement runs in a child process, so its exit does not end the test run. The last
  // argument is a regular expression for the error output, which is why the backslash and the
  // parenthesis in the message are escaped once more.
  EXPECT_EXIT(make_regexp(operand(temp_string("a(", 2)).get(), false), ::testing::ExitedWithCode(1),
              "fatal error: Unmatched \\\\\\(: /a\\(/\n");
  EXPECT_EXIT(regex_from_text("[x", 2, false), ::testing::ExitedWithCode(1),
              "fatal error: Premature end of regular expression: /\\[x/\n");
}

TEST(RegexFront, FoldWantedFollowsIgnorecase) {
  if (null_string_node == nullptr) init_null_string_node();
  strict_guard g(false);
  node *saved = IGNORECASE_var;
  // The variable's node may not exist yet, and the question must then be answered with no instead
  // of a read through null.
  IGNORECASE_var = nullptr;
  EXPECT_FALSE(regex_fold_wanted());
  node var{};
  var.kind = N_variable;
  IGNORECASE_var = &var;
  struct {
    node *value;
    bool wanted;
  } cases[] = {
      {new_number(1), true},
      {new_number(0), false},
      {new_number(-0.5), true},
      {new_string("1", 1), true},
      {new_string(" 2x", 3), true},
      {new_string("abc", 3), false},
      {new_string("0.0", 3), false},
      {new_string("", 0), false},
  };
  for (const auto &k : cases) {
    var.held_value = k.value;
    EXPECT_EQ(regex_fold_wanted(), k.wanted);
  }
  // the string wins when it is current, even over a stale number
  node *both = new_string("0", 1);
  // The number and its flag are set by hand to disagree with the string "0". Using the number
  // would turn folding on, so the check tells which of the two is read.
  both->number = 1;
  both->flags |= F_NUMBER;
  var.held_value = both;
  EXPECT_FALSE(regex_fold_wanted());
  // This value would turn folding on under the default rules, so the next answer can come from
  // strict mode alone.
  var.held_value = new_number(1);
  rules = strict_dialect;
  EXPECT_FALSE(regex_fold_wanted());
  // `var` is a local object, so the global must stop pointing at it before the test returns. The
  // checks above are EXPECTs, which do not leave the function, so a failed one cannot skip this
  // line.
  IGNORECASE_var = saved;
}

}  // namespace
