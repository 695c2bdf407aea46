// The node pool and the life cycle of value nodes: sharing, taking over and releasing.
#include <cstdlib>
#include <vector>

#include "value/diag.h"
#include "value/node.h"
#include "value/text.h"

node *null_string_node = nullptr;

constexpr int POOL_BLOCK = 50;

// free nodes queue up through their left slot
static node *pool_head = nullptr;
static node *pool_tail = nullptr;
// every block stays reachable; node storage is never given back
static std::vector<node *> pool_blocks;

static void pool_refill() {
  node *block = static_cast<node *>(malloc(sizeof(node) * POOL_BLOCK));
  if (block == nullptr) alloc_or_die(0, "newnode");  // reports and exits
  pool_blocks.push_back(block);
  for (int i = 0; i < POOL_BLOCK - 1; i++) block[i].left = &block[i + 1];
  // the block goes in front of the node still queued, if any
  if (pool_tail != nullptr) {
    block[POOL_BLOCK - 1].left = pool_head;
  } else {
    block[POOL_BLOCK - 1].left = nullptr;
    pool_tail = &block[POOL_BLOCK - 1];
  }
  pool_head = block;
}

node *newnode(int kind) {
  if (pool_head == pool_tail) pool_refill();
  node *n = pool_head;
  pool_head = n->left;
  if (pool_head == nullptr) pool_tail = nullptr;
  n->kind = static_cast<uint16_t>(kind);
  n->code_index = 0;  // a node given back keeps no claim on the record of what it was
  n->flags = F_OWNED;
  n->conv_stamp = CONV_STAMP_UNKNOWN;
  return n;
}

void recycle_node(node *n) {
  n->left = nullptr;
  n->kind = N_none;
  n->flags = 0;
  if (pool_tail != nullptr)
    pool_tail->left = n;
  else
    pool_head = n;
  pool_tail = n;
}

node *dupnode(node *n) {
  if (n->flags & F_TEMPORARY) {
    n->flags = static_cast<uint8_t>((n->flags & ~F_TEMPORARY) | F_OWNED);
    return n;
  }
  node *copy = newnode(n->kind);
  *copy = *n;
  copy->flags = static_cast<uint8_t>((n->flags & ~(F_TEMPORARY | F_PERMANENT)) | F_OWNED);
  if (n->kind == N_value && (n->flags & F_STRING)) {
    // a text of its own is shared; one it only points at (the record in the
    // input buffer) is copied
    copy->string = has_own_text(n) ? text_share(n->string)
                                   : text_copy(n->string, n->string_length, "dupnode");
  }
  return copy;
}

void drop_ref(node *n) {
  if (n == nullptr || n == null_string_node) return;
  if ((n->flags & (F_OWNED | F_TEMPORARY)) == 0) return;
  if (n->flags & F_PERMANENT) return;
  if (n->flags & F_STRING) {
    text_drop(n->string);
    n->string = nullptr;
  }
  recycle_node(n);
}

void init_null_string_node() {
  node *n = newnode(N_value);
  n->string = text_copy("", 0, "main");
  header_of(n->string)->refs = TEXT_STICKY;
  n->string_length = 0;
  n->number = 0;
  n->flags = F_PERMANENT | F_NUMBER | F_STRING | F_UNINIT;
  null_string_node = n;
}
