// Unit tests of very deep trees: long concatenations, else-if chains, deep operands and the depth guard.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <functional>

#include "interp/flow.h"
#include "interp/interp.h"
#include "main/globals.h"
#include "value/node.h"
#include "value/value.h"

namespace {

constexpr int DEPTH = 100000;

// Unary nodes pass nullptr for right, and an if without an else passes it as the right of its
// branch pair.
node *tree(int kind, node *left, node *right) {
  node *n = newnode(kind);
  n->left = left;
  n->right = right;
  n->source_line = 1;
  n->source_file = nullptr;
  return n;
}

// Copies the null_string_node pointer, so SetUp must have run first.
node *variable() {
  node *v = newnode(N_variable);
  v->held_value = null_string_node;
  v->array_table = nullptr;
  v->var_name = "v";
  return v;
}

// run body on a thread with the stack the interpreter gets, and its guard
void on_interpreter_stack(const std::function<void()> &body) {
  // The thread takes a single void pointer; this local stays alive for it because the function
  // joins before returning.
  struct call {
    const std::function<void()> *body;
  } c{&body};
  pthread_attr_t attr;
  pthread_t thread;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  // 1 << 30 bytes is 1 GiB. A failed ASSERT here returns from this helper only, and the calling
  // test goes on.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, size_t(1) << 30), 0);
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void *p) -> void * {
                  init_stack_guard();
                  (*static_cast<call *>(p)->body)();
                  return nullptr;
                },
                &c),
            0);
  // The bodies write to their caller's locals by reference, so the results may be read only after
  // this join.
  pthread_join(thread, nullptr);
}

struct DepthTest : ::testing::Test {
  void SetUp() override {
    if (null_string_node == nullptr) init_null_string_node();
    init_special_vars();
  }
};

TEST_F(DepthTest, LongConcatenationRuns) {
  // the shape a sequence of terms parses to: ((a a) a) a ...
  node *t = new_string("a", 1);
  // One "a" and 99999 "b" leaves give a length of exactly DEPTH.
  for (int i = 1; i < DEPTH; i++) t = tree(N_concatenate, t, new_string("b", 1));
  size_t len = 0;
  char first = 0, last = 0;
  on_interpreter_stack([&] {
    operand v = tree_eval(t);
    len = v->string_length;
    first = v->string[0];
    last = v->string[len - 1];
  });
  EXPECT_EQ(len, size_t(DEPTH));
  EXPECT_EQ(first, 'a');
  EXPECT_EQ(last, 'b');
}

TEST_F(DepthTest, DeepRightOperandsRun) {
  // 1 + (1 + (1 + ...)): the recursion goes all the way down
  node *t = new_number(1);
  for (int i = 1; i < DEPTH; i++) t = tree(N_add, new_number(1), t);
  double sum = 0;
  on_interpreter_stack([&] {
    sum = number_of(operand(tree_eval(t)).get());
  });
  EXPECT_EQ(sum, DEPTH);
}

TEST_F(DepthTest, LongElseIfChainRuns) {
  node *x = variable(), *y = variable();
  node *chain = nullptr;
  // Built from the last test backwards, so i = 0 ends up outermost and the innermost else is null.
  for (int i = DEPTH - 1; i >= 0; i--) {
    node *cond = tree(N_cmp_eq, x, new_number(i));
    node *then = tree(N_store, y, new_number(i * 2));
    chain = tree(N_if, cond, tree(N_branch_pair, then, chain));
  }
  // Every condition shares the node x, so setting it now makes tests 0 to 99998 fail and the last
  // one store 2 * 99999 = 199998 in y.
  x->held_value = new_number(DEPTH - 1);
  on_interpreter_stack([&] { exec_stmt(chain); });
  EXPECT_EQ(number_of(y->held_value), 2.0 * (DEPTH - 1));
}

TEST_F(DepthTest, GuardEndsRunawayDepthWithAMessage) {
  node *t = new_number(1);
  for (int i = 1; i < DEPTH; i++) t = tree(N_negate, t, nullptr);
  // The statement runs in a child process, so the changed stack_floor doesn't reach later tests.
  // With 64 KiB for 99999 nested negations, under one byte a level, recursion must hit the floor.
  EXPECT_EXIT(
      {
        // pretend the budget is nearly spent
        stack_floor = reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - 64 * 1024;
        operand(tree_eval(t));
      },
      testing::ExitedWithCode(1), "fatal error: function call or expression nesting too deep");
}

}  // namespace
