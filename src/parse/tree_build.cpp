// Tree builders of the parser: positioned nodes, range and for-loop holders, list appending.
#include "main/globals.h"
#include "parse/lex.h"
#include "parse/parse.h"
#include "value/diag.h"
#include "value/node.h"

node *new_parse_node(int kind) {
  node *n = newnode(kind);
  n->source_line = program_line < UINT32_MAX ? static_cast<uint32_t>(program_line) : UINT32_MAX;
  n->source_file = nullptr;
  n->code_index = 0;
  if (!temp_program && source_index >= 0 && source_index <= last_program_file)
    n->source_file = program_files[source_index];
  return n;
}

node *build_node(node *left, int kind, node *right) {
  node *n = new_parse_node(kind);
  n->left = left;
  n->right = right;
  return n;
}

// the range and the loop holder are stamped too: a node straight from the
// pool would carry the position of whatever it held before
node *new_range_node(node *pair) {
  node *n = new_parse_node(N_range);
  n->pair = pair;
  n->in_range = 0;
  return n;
}

node *make_for_loop(node *init, node *cond, node *incr) {
  for_header *h = static_cast<for_header *>(alloc_or_die(sizeof(for_header), "make_for_loop"));
  h->init = init;
  h->cond = cond;
  h->incr = incr;
  node *n = new_parse_node(N_none);
  n->holder_unused = nullptr;
  n->header = h;
  return n;
}

// Lists only grow at their end, and a few at a time (a statement list and
// the print list of its newest statement, say): remembering the tails of the
// lists last grown keeps long lists linear to build.
struct grown_list {
  node *list, *tail;
};
constexpr int KEPT = 8;
static grown_list kept[KEPT] = {};

void forget_list_tails() {
  for (grown_list &g : kept) g = {};
}

node *list_append(node *list, node *item) {
  int i = 0;
  while (i < KEPT - 1 && kept[i].list != list) i++;
  node *last = kept[i].list == list ? kept[i].tail : list;
  while (last->right != nullptr) last = last->right;
  last->right = item;
  while (last->right != nullptr) last = last->right;
  // the most recent first
  for (; i > 0; i--) kept[i] = kept[i - 1];
  kept[0] = {list, last};
  return list;
}
