// The result of evaluating an expression: a value that is the result's own or one held elsewhere.
#ifndef YAWK_VALUE_OPERAND_H
#define YAWK_VALUE_OPERAND_H

#include "value/node.h"

/*
** An operand is what an evaluation hands to whoever receives it.  Either it
** owns its value (a temporary: F_TEMPORARY, released when the operand goes,
** by return or by the exception of a next or exit), or it reads a value held
** elsewhere (a holder's cell, a constant of the program), which a later
** store may change and a new record, a deletion or the end of a call may
** end.  Whoever must keep such a value across an evaluation that could do
** so makes it the operand's own first (hold, secure); reads_only says when.
** A moved-from operand holds nothing (null) and may only be destroyed or
** assigned.
*/

// An operand on its way from an evaluation to whoever receives it, small
// enough to travel in a register: only an operand can take it, so it is
// neither read nor dropped unreleased.
struct [[nodiscard]] handed {
  node *n;
};

class operand {
 public:
  operand() noexcept : v_(null_string_node) {}
  operand(handed h) noexcept : v_(h.n) {}  // (implicit: a handed value is taken as it comes)
  // n: a temporary, which the operand takes over, or a value held elsewhere
  explicit operand(node *n) noexcept : v_(n) {}
  operand(operand &&o) noexcept : v_(o.v_) { o.v_ = nullptr; }
  // (what the operand had goes at once)
  operand &operator=(operand &&o) noexcept {
    node *old = v_;
    v_ = o.v_;
    o.v_ = nullptr;
    if (old != nullptr && old != v_ && (old->flags & F_TEMPORARY)) drop_ref(old);
    return *this;
  }
  operand(const operand &) = delete;
  operand &operator=(const operand &) = delete;
  ~operand() {
    if (v_ != nullptr && (v_->flags & F_TEMPORARY)) drop_ref(v_);
  }

  // the operand handed on (a function returning handed returns an operand so)
  operator handed() && noexcept {
    handed h{v_};
    v_ = nullptr;
    return h;
  }

  node *operator->() const noexcept { return v_; }
  node *get() const noexcept { return v_; }
  bool owned() const noexcept { return (v_->flags & F_TEMPORARY) != 0; }

  // The node, now the caller's (a temporary is its to release); the operand
  // holds nothing afterwards.
  node *release() noexcept {
    node *n = v_;
    v_ = nullptr;
    return n;
  }
  // Keep the value alive whatever a later evaluation stores: one held
  // elsewhere becomes a temporary sharing its text (a conversion made then
  // is the copy's alone, as the copy is what is read).
  void hold() {
    if (owned() || v_ == null_string_node) return;
    v_ = dupnode(v_);
    v_->flags |= F_TEMPORARY;
  }
  // As hold, with a text of its own: a later store cannot change it even
  // through an in-place append to the original (the built-ins' arguments).
  void secure();

 private:
  node *v_;
};

// A new temporary with a copy of v's number, text, flags and conversion
// stamp, sharing nothing with v (see value.h).
handed private_copy(node *v);

inline void operand::secure() {
  if (!owned() && v_ != null_string_node) *this = private_copy(v_);
}

#endif
