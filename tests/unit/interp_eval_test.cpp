// Unit tests of the evaluator's corners that no program text reaches: illegal kinds and raw comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interp/interp.h"
#include "main/globals.h"
#include "value/node.h"
#include "value/value.h"

namespace {

struct EvalTest : ::testing::Test {
  void SetUp() override {
    if (null_string_node == nullptr) init_null_string_node();
    init_special_vars();
  }
  static node *text(const std::string &s) { return new_string(s.data(), s.size()); }
};

TEST_F(EvalTest, KindsNoConstructBuildsAreIllegal) {
  for (int kind : {0, 6, 32, 33, 34, 41, 42, 77}) {
    node *t = newnode(kind);
    t->left = new_number(1);
    t->right = new_number(2);
    t->source_line = 3;
    t->source_file = nullptr;
    EXPECT_EXIT(operand(tree_eval(t)), testing::ExitedWithCode(1),
                "fatal error: illegal type \\(" + std::to_string(kind) + "\\) in tree_eval\n\n source line number 3\n")
        << kind;
  }
}

TEST_F(EvalTest, CompareValues) {
  struct {
    node *a, *b;
    int expected;
  } cases[] = {
      {text("abc"), text("abd"), -1},
      {text("ab"), text("abc"), -1},
      {text(""), text(""), 0},
      {text(""), text("a"), -1},
      {text("a"), text(""), 1},
      {text("\xe4"), text("a"), 1},  // bytes compare unsigned
      {text(std::string("a\0b", 3)), text(std::string("a\0c", 3)), -1},  // past a NUL byte
      {text("10"), text("9"), 1},           // both look numeric
      {text("10"), text("9x"), -1},         // by bytes
      {new_number(10), text("9"), 1},       // a number against a numeric string
      {new_number(10), text("abc"), -1},    // "10" against "abc"
      {text(" 1"), new_number(1), -1},      // a leading blank is not numeric: " 1" against "1"
      {text("-.5"), new_number(-0.5), 0},
      {new_number(0.1 + 0.2), new_number(0.3), 1},
  };
  for (auto &c : cases) {
    EXPECT_EQ(compare_values(c.a, c.b), c.expected)
        << std::string(string_of(c.a)->string) << " vs " << std::string(string_of(c.b)->string);
  }
  node *same = new_number(NAN);
  EXPECT_EQ(compare_values(same, same), 0);  // one node is equal to itself, even NaN
}

}  // namespace
