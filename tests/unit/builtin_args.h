// Argument lists of value nodes for the built-in unit tests, built as the parser builds them.
#ifndef YAWK_TESTS_BUILTIN_ARGS_H
#define YAWK_TESTS_BUILTIN_ARGS_H

#include <string>
#include <vector>

#include "value/node.h"
#include "value/value.h"

// an argument: a number, or a string (possibly holding NUL bytes)
struct arg {
  bool is_number;
  double number;
  std::string text;
  arg(double x) : is_number(true), number(x) {}
  arg(int x) : is_number(true), number(x) {}
  arg(const char *s) : is_number(false), number(0), text(s) {}
  arg(std::string s) : is_number(false), number(0), text(std::move(s)) {}
};

inline node *value_of(const arg &a) {
  return a.is_number ? new_number(a.number) : new_string(a.text.data(), a.text.size());
}

// Every list made, kept reachable to the end of the run: the lists are never
// taken apart, and the leak check must not see the pool blocks they live in
// as lost once the pool's own block list is destroyed at exit.
inline std::vector<node *> &made_lists() {
  static auto *lists = new std::vector<node *>;
  return *lists;
}

// a chain of N_expr_chain cells holding the arguments in order
inline node *arg_list(const std::vector<arg> &args) {
  node *head = nullptr;
  node **link = &head;
  for (const arg &a : args) {
    node *cell = newnode(N_expr_chain);
    cell->left = value_of(a);
    cell->right = nullptr;
    *link = cell;
    link = &cell->right;
  }
  made_lists().push_back(head);
  return head;
}

#endif
