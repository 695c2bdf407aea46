// Unit tests of the string and arithmetic built-ins and of the random-number generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "main/dialect.h"
#include "builtin/builtin.h"
#include "builtin/random.h"
#include "interp/interp.h"
#include "main/globals.h"
#include "value/chars.h"
#include "value/node.h"
#include "value/record.h"
#include "value/value.h"

#include "builtin_args.h"

namespace {

// Builds the string from the stored length, so NUL bytes inside a result reach the comparison. The
// flag check is non-fatal: a wrong flag is reported and the text is still compared.
std::string text_of(const value &v) {
  EXPECT_TRUE(v.flags & F_STRING);
  return std::string(v.string, v.string_length);
}

std::string text_of(const operand &v) { return std::string(v->string, v->string_length); }

// The mask demands a pure number: a result carrying F_STRING beside F_NUMBER fails here even when
// its number is right.
double number_result(const value &v) {
  EXPECT_EQ(v.flags & (F_NUMBER | F_STRING), F_NUMBER);
  return v.number;
}

// Resetting rules before each test undoes changes such as the exact_substr setting made below.
// char_mode is not reset here, so a test that changes it must put it back itself.
struct FunctionTest : ::testing::Test {
  void SetUp() override {
    if (null_string_node == nullptr) init_null_string_node();
    rules = default_dialect;
  }
};

TEST_F(FunctionTest, Index) {
  // Numbers are searched through their string forms, so 34 is found in 12345 at position 3. An
  // empty target gives 0, not 1.
  struct { std::vector<arg> args; double expected; } cases[] = {
      {{"hello", "l"}, 3}, {{"hello", ""}, 0}, {{"", "a"}, 0}, {{12345, 34}, 3},
      {{"hello", "lo"}, 4}, {{"hello", "loo"}, 0}, {{"aab", "ab"}, 2},
      // the comparison stops at a NUL byte of the target
      {{std::string("xa\0q", 4), std::string("a\0z", 3)}, 2},
      {{std::string("\0b", 2), "b"}, 2},
  };
  for (auto &c : cases) EXPECT_EQ(number_result(do_index(arg_list(c.args))), c.expected);
}

TEST_F(FunctionTest, LengthMeasuresTheStringForm) {
  EXPECT_EQ(number_result(do_length(arg_list({""}))), 0);
  EXPECT_EQ(number_result(do_length(arg_list({12345}))), 5);
  // One third converts to "0.333333", which is 8 characters.
  EXPECT_EQ(number_result(do_length(arg_list({1.0 / 3}))), 8);
  EXPECT_EQ(number_result(do_length(arg_list({std::string("a\0b", 3)}))), 3);
}

TEST_F(FunctionTest, Substr) {
  // Under the default rules start and length are truncated, and the start is raised to 1 before
  // the length is applied. So (0, 2) gives "he", where counting from position 0 would give just
  // "h", and (2, 2.9) gives "el".
  struct { std::vector<arg> args; const char *expected; } cases[] = {
      {{"hello", 2}, "ello"},         {{"hello", 2, 100}, "ello"},  {{"hello", 6}, ""},
      {{"hello", 3, 0}, ""},          {{"hello", 2, -1}, ""},       {{"hello", 0, 2}, "he"},
      {{"hello", -1, 3}, "hel"},      {{"hello", 1.9}, "hello"},    {{"hello", 2, 2.9}, "el"},
      {{"hello", -0.5, 1}, "h"},      {{"hello", 5, 1}, "o"},       {{12345, 2, 3}, "234"},
      {{"hello", 1e30}, ""},          {{"hello", -1e30, 1e30}, "hello"},
  };
  for (auto &c : cases) EXPECT_EQ(text_of(do_substr(arg_list(c.args))), c.expected);
  // an empty result is the shared empty string, not a temporary
  value none = do_substr(arg_list({"hello", 9}));  // the uninitialized value
  EXPECT_EQ(none.flags, F_NUMBER | F_STRING | F_UNINIT);
  EXPECT_EQ(none.string_length, 0u);
}

// substr's pieces against positions counted one character at a time: in
// character mode and not, by both rule sets, ASCII, multibyte and invalid text
TEST_F(FunctionTest, SubstringMatchesCharacterPositions) {
  // The fourth text has 20 ASCII letters, then a two-byte character, a three-byte one and z: 23
  // characters in 26 bytes. The starts from 20 to 25 therefore fall around its multibyte part and
  // its end in both modes. The last text mixes a four-byte character with bytes that are not valid
  // UTF-8.
  const std::string texts[] = {"", "hello", std::string("a\0b", 3), "abcdefghijklmnopqrst\xc3\xa9\xe2\x82\xacz",
                               "\xf0\x9f\x98\x80x\xff\xc3y"};
  const double starts[] = {-1e300, -2, -0.5, 0, 0.5, 1, 1.5, 2, 2.9, 3, 20, 21, 22.2, 23, 24, 25, 1e300, NAN};
  const double lengths[] = {-1, 0, 0.4, 0.6, 1, 1.5, 2, 3.7, 21, 1e300, NAN};
  bool saved_mode = char_mode;
  for (bool chars : {false, true})
    for (bool exact : {false, true})
      for (const std::string &t : texts) {
        char_mode = chars;
        rules.exact_substr = exact;
        // Position i of the expected result is pieces[i - 1]: one byte each outside character
        // mode, otherwise as many bytes as char_size reports.
        std::vector<std::string> pieces;  // the characters
        for (size_t i = 0; i < t.size();) {
          size_t n = chars ? char_size(t.data() + i, t.data() + t.size()) : 1;
          pieces.push_back(t.substr(i, n));
          i += n;
        }
        double total = static_cast<double>(pieces.size());
        bool ascii = true;
        for (unsigned char b : t) ascii = ascii && b < 0x80;
        node *s = new_string(t.data(), t.size());
        for (double m : starts)
          for (int with_length = 0; with_length < 2; with_length++)
            for (double n : lengths) {
              // Without a length n has no effect on the expected text, so one pass with the first
              // length is enough.
              if (!with_length && n != lengths[0]) continue;
              std::string want;
              for (double i = 1; i <= total; i++) {
                bool in;
                // The exact rule keeps positions with m <= i < m + n, without rounding. For
                // "hello" with m 1.5 and n 1 it keeps position 2, "e", while the truncating rule
                // below starts at 1 and gives "h". A NaN start, or a NaN length that is in use,
                // falls back to the truncating rule even in exact mode: the start becomes 1, and
                // the NaN length selects nothing because the comparison is false.
                if (exact && !std::isnan(m) && !(with_length && std::isnan(n))) {
                  in = m <= i && (!with_length || i < m + n);
                } else {
                  // from the truncated start (the first character at the latest) on
                  double first = std::trunc(m) >= 1 ? std::trunc(m) : 1;
                  in = i >= first && (!with_length || i < first + std::trunc(n));
                }
                if (in) want += pieces[static_cast<size_t>(i - 1)];
              }
              // The last argument of substring tells it that the text is ASCII, so true is passed
              // just for texts whose bytes are all below 0x80. The result must be the same with
              // and without it.
              for (bool known : {false, true}) {
                if (known && !ascii) continue;
                operand got = substring(s, m, n, with_length, known);
                SCOPED_TRACE(testing::Message() << "chars " << chars << " exact " << exact << " text " << t.size()
                                                << " m " << m << " n " << n << " with " << with_length);
                // An empty piece must be the shared node itself; a fresh empty string would pass
                // the text comparison but fail here.
                if (want.empty()) {
                  EXPECT_EQ(got.get(), null_string_node);
                }
                EXPECT_EQ(text_of(got), want);
              }
            }
        drop_ref(s);
      }
  char_mode = saved_mode;
}

TEST_F(FunctionTest, CaseConversionTouchesAsciiLettersOnly) {
  // The characters @ [ ` { sit directly outside A-Z and a-z in ASCII, so a range check that is off
  // by one would change them.
  std::string high = "\xc4\xe4\xff@[`{";
  EXPECT_EQ(text_of(do_toupper(arg_list({"abc123XyZ"}))), "ABC123XYZ");
  EXPECT_EQ(text_of(do_tolower(arg_list({"abc123XyZ"}))), "abc123xyz");
  EXPECT_EQ(text_of(do_toupper(arg_list({high}))), high);
  EXPECT_EQ(text_of(do_tolower(arg_list({high}))), high);
  // the argument itself is not changed
  node *list = arg_list({"Mixed"});
  text_of(do_toupper(list));
  EXPECT_EQ(std::string(list->left->string), "Mixed");
}

// int rounds toward minus infinity, so -0.5 gives -1, and a string argument counts by its leading
// number. Results involving pi are compared with a few units of rounding tolerance, the others of
// sqrt, exp and log exactly.
TEST_F(FunctionTest, Arithmetic) {
  EXPECT_EQ(number_result(do_int(arg_list({-3.5}))), -4);
  EXPECT_EQ(number_result(do_int(arg_list({3.9}))), 3);
  EXPECT_EQ(number_result(do_int(arg_list({-0.5}))), -1);
  EXPECT_EQ(number_result(do_int(arg_list({"3.7abc"}))), 3);
  EXPECT_EQ(number_result(do_sqrt(arg_list({16}))), 4);
  EXPECT_EQ(number_result(do_exp(arg_list({0}))), 1);
  EXPECT_EQ(number_result(do_log(arg_list({1}))), 0);
  EXPECT_DOUBLE_EQ(number_result(do_sin(arg_list({M_PI / 2}))), 1);
  EXPECT_DOUBLE_EQ(number_result(do_cos(arg_list({0}))), 1);
  EXPECT_DOUBLE_EQ(number_result(do_atan2(arg_list({0, -1}))), M_PI);
  EXPECT_DOUBLE_EQ(number_result(do_atan2(arg_list({1, 0}))), M_PI / 2);
  EXPECT_DOUBLE_EQ(number_result(do_atan2(arg_list({-1, -1}))), -3 * M_PI / 4);
}

// A built-in left by next or exit while a later argument is evaluated (a
// function it calls runs next) releases the arguments it has already taken.
value shared_text;
value share_the_text(node *) { return shared_text; }
// Throws in the middle of argument evaluation, so control leaves the calling built-in without
// reaching its normal end.
value leave_by_next(node *) { throw rule_transfer{1}; }

// Makes an argument that runs the given routine when it is evaluated, which lets a test act
// between two arguments of a built-in.
node *call_node(builtin_fn routine) {
  node *n = newnode(N_builtin_call);
  n->args = nullptr;
  n->routine = routine;
  n->source_file = "test";
  n->source_line = 1;
  return n;
}

// Like arg_list, but takes ready expression nodes, so calls and variables can be arguments. The
// link always points at the slot to fill next, which keeps the order without a special case for
// the first cell. The list is registered in made_lists to stay reachable for the leak check.
node *cells(std::vector<node *> exprs) {
  node *head = nullptr;
  node **link = &head;
  for (node *e : exprs) {
    node *cell = newnode(N_expr_chain);
    cell->left = e;
    cell->right = nullptr;
    *link = cell;
    link = &cell->right;
  }
  made_lists().push_back(head);
  return head;
}

TEST_F(FunctionTest, ArgumentsTakenAreReleasedWhenALaterOneLeavesByNext) {
  // From here shared_text is the sole holder of the string, the count of 1 that each case must
  // return to.
  shared_text = string_value("kept", 4);
  node *target = newnode(N_variable);
  target->held_value = null_string_node;
  target->array_table = nullptr;
  target->var_name = "a";
  struct {
    const char *name;
    builtin_fn routine;
    std::vector<node *> args;
  } cases[] = {
      {"atan2", do_atan2, {call_node(share_the_text), call_node(leave_by_next)}},
      {"index", do_index, {call_node(share_the_text), call_node(leave_by_next)}},
      {"substr at the start", do_substr, {call_node(share_the_text), call_node(leave_by_next)}},
      {"substr at the length", do_substr,
       {call_node(share_the_text), call_node(share_the_text), call_node(leave_by_next)}},
      {"split", do_split, {call_node(share_the_text), target, call_node(leave_by_next)}},
  };
  for (auto &c : cases) {
    EXPECT_THROW(c.routine(cells(c.args)), rule_transfer) << c.name;
    // A reference still held by the abandoned call would leave the count above 1. The case that
    // throws at the length has taken the text twice, so both references must be given back. A leak
    // would also make the cases after it fail.
    EXPECT_EQ(header_of(shared_text.string)->refs, 1u) << c.name;
  }
  shared_text = value();
}

// The result is the exit code itself, not the wait status in which POSIX systems commonly store
// exit 3 as 768.
TEST_F(FunctionTest, SystemReturnsTheExitStatus) {
  EXPECT_EQ(number_result(do_system(arg_list({"exit 3"}))), 3);
  EXPECT_EQ(number_result(do_system(arg_list({"true"}))), 0);
  EXPECT_EQ(number_result(do_system(arg_list({"exit 255"}))), 255);
}

TEST(RandomGenerator, KnownSequences) {
  uint32_t area[64];
  rng::initstate(1, area, sizeof area);
  rng::srandom(1);
  EXPECT_EQ(rng::random(), 1046848476);
  EXPECT_EQ(rng::random(), 153675469);
  EXPECT_EQ(rng::random(), 8489329);
  rng::srandom(7);
  EXPECT_EQ(rng::random(), 374995832);
  EXPECT_EQ(rng::random(), 1364495437);
  // Seeding again with the same number must restart the sequence, so the first value after
  // srandom(7) repeats.
  rng::srandom(7);
  EXPECT_EQ(rng::random(), 374995832);
  rng::srandom(0);
  int32_t r = rng::random();
  EXPECT_GE(r, 0);
}

TEST(RandomGenerator, TypeZeroAndTooSmallAreas) {
  uint32_t big[64], small[2];
  rng::initstate(1, big, sizeof big);
  rng::srandom(1);
  EXPECT_EQ(rng::random(), 1046848476);
  testing::internal::CaptureStderr();
  // The size passed is what counts: 7 bytes are refused and the current area stays in use, so the
  // next draw is the second value for seed 1. The full 8 bytes are accepted below.
  rng::initstate(5, small, 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "initstate: not enough state (7 bytes) with which to do jack; ignored.\n");
  EXPECT_EQ(rng::random(), 153675469);  // still the big area's sequence
  rng::initstate(5, small, 8);
  // With the smallest area the generator is a plain linear congruential one. Unsigned wraparound
  // does no harm because the mask keeps the low 31 bits: seed 5 gives 1222621274 first.
  uint32_t v = 5;
  for (int i = 0; i < 3; i++) {
    v = (v * 1103515245u + 12345u) & 0x7fffffffu;
    EXPECT_EQ(rng::random(), static_cast<int32_t>(v));
  }
}

// Each area is first drawn from six times without interruption, then both are set up again and
// drawn from in turns of two. Equal sequences show that a switch keeps the position of the area
// being left. The areas differ in size, so the switch must also change the kind of state in use.
TEST(RandomGenerator, AreasAlternateWithSetstate) {
  uint32_t a[64], b[32];
  std::vector<int32_t> alone_a, alone_b;
  rng::initstate(3, a, sizeof a);
  for (int i = 0; i < 6; i++) alone_a.push_back(rng::random());
  rng::initstate(4, b, sizeof b);
  for (int i = 0; i < 6; i++) alone_b.push_back(rng::random());

  rng::initstate(3, a, sizeof a);
  rng::initstate(4, b, sizeof b);
  std::vector<int32_t> got_a, got_b;
  for (int round = 0; round < 3; round++) {
    rng::setstate(a);
    got_a.push_back(rng::random());
    got_a.push_back(rng::random());
    rng::setstate(b);
    got_b.push_back(rng::random());
    got_b.push_back(rng::random());
  }
  EXPECT_EQ(got_a, alone_a);
  EXPECT_EQ(got_b, alone_b);

  uint32_t munged[64];
  // No other word of the array is set, so the refusal has to rest on the first word alone.
  munged[0] = static_cast<uint32_t>(-3);
  testing::internal::CaptureStderr();
  rng::setstate(munged);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "setstate: state info has been munged; not changed.\n");
}

// one process: rand's first values, srand's previous seeds and the 16-bit seeding
TEST_F(FunctionTest, RandAndSrand) {
  // This expects the untouched starting seed 1, so no earlier test in the same process may call
  // do_rand or do_srand.
  EXPECT_DOUBLE_EQ(number_result(do_rand(nullptr)), 1046848476 / 2147483647.0);
  EXPECT_EQ(number_result(do_srand(arg_list({5}))), 1);
  EXPECT_EQ(number_result(do_srand(arg_list({9}))), 5);
  EXPECT_EQ(number_result(do_srand(arg_list({70000}))), 9);
  double after_70000 = number_result(do_rand(nullptr));
  // Seeding uses the low 16 bits: 70000 - 65536 = 4464, so both seeds give the same first value.
  // The seed reported back is still the whole 70000.
  EXPECT_EQ(number_result(do_srand(arg_list({4464}))), 70000);
  EXPECT_EQ(number_result(do_rand(nullptr)), after_70000);
  EXPECT_EQ(number_result(do_srand(arg_list({-2.7}))), 4464);
  // The earlier seed -2.7 is reported truncated toward zero, as -2.
  EXPECT_EQ(number_result(do_srand(arg_list({7}))), -2);
  double seven = number_result(do_rand(nullptr));
  EXPECT_DOUBLE_EQ(seven, 374995832 / 2147483647.0);
  // Without an argument srand seeds from the clock and returns the previous seed, 7. The clock
  // seed shows up as the result of the next call, compared with a tolerance of 5 seconds.
  EXPECT_EQ(number_result(do_srand(nullptr)), 7);
  double clock_seed = number_result(do_srand(arg_list({1})));
  EXPECT_NEAR(clock_seed, static_cast<double>(static_cast<int32_t>(time(nullptr))), 5);
}

}  // namespace
