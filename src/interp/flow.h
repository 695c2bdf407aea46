// Internal state of the interpreter shared by its files: transfer codes, loop and call nesting, frames.
#ifndef YAWK_INTERP_FLOW_H
#define YAWK_INTERP_FLOW_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "main/globals.h"
#include "value/node.h"
#include "value/operand.h"

// what a statement's execution ends with
enum flow_code : int {
  FLOW_NORMAL = 0,
  FLOW_NEXT = 1,
  FLOW_EXIT = 2,
  FLOW_BREAK = 3,
  FLOW_CONTINUE = 4,
  FLOW_RETURN = 5,
};

// Execute one statement (or statement list); the code says how it ended.
int exec_flow(node *stmt);

// loops running in the current function body (or rule action)
extern int loop_depth;
// user-function calls running
extern long call_depth;
// What a return statement hands to the call it ends: its value (a
// temporary, the record's until taken), or a plain number unboxed.  Each call
// keeps its own (see run_call); making one costs a store, as a call may be
// all a loop does.
struct call_result {
  enum : uint8_t { NONE, VALUE, NUMBER } kind = NONE;
  union {
    double number;   // NUMBER
    node *returned;  // VALUE
  };
  // what was handed over and not taken goes (by the call's frame scope)
  void drop() {
    if (kind == VALUE) operand gone(returned);
  }
  // (one return ends a call: each is set once; v is a temporary)
  void set(operand v) {
    returned = v.release();
    kind = VALUE;
  }
  void set(double x) {
    number = x;
    kind = NUMBER;
  }
  // the value, now the caller's
  operand take() {
    kind = NONE;
    return operand(returned);
  }
};
// The record a return statement run from exec_flow or a statement entry
// hands its value to: that of the innermost call whose body is more than one
// return statement (a body that is one gets its record passed directly).
// Null outside any call.  It owns nothing.
extern call_result *current_result;

// One parameter slot of a call frame: the holder, the caller's variable (or
// holder) that gets the holder's array back if the call makes one, and the
// holder's value, a cell (value.h) in the slot itself, which goes with the frame.
struct frame_slot {
  node storage;  // the holder
  node *source;
  bool by_reference;  // the holder shares the caller's table
  node cell;
};

// The frames of all running calls, innermost last.  Each frame is contiguous
// in a block that never moves, so a holder keeps its address while its frame
// lives; blocks are kept for the next calls.
struct frame_arena {
  static constexpr size_t BLOCK = 512;
  struct block {
    std::unique_ptr<frame_slot[]> slots;
    size_t size;
  };
  std::vector<block> blocks;
  size_t top = 0;   // the block of the newest frame
  size_t used = 0;  // slots used in it
  struct mark {
    size_t top, used;
  };
  mark position() const { return {top, used}; }
  // drop every frame pushed since m
  void reset(mark m) {
    top = m.top;
    used = m.used;
  }
  // n contiguous slots, left uninitialised: binding fills a slot before anything reads it
  frame_slot *push(size_t n) {
    if (!blocks.empty() && used + n <= blocks[top].size) {
      frame_slot *f = &blocks[top].slots[used];
      used += n;
      return f;
    }
    return push_block(n);
  }
  frame_slot *push_block(size_t n);
};
extern frame_arena frame_stack;
// the current call's frame and its size
extern frame_slot *frame_slots;
extern size_t frame_size;

// Set the program position from a positioned tree node.
inline void set_position(const node *t) {
  current_source_line = t->source_line;
  current_source_file = t->source_file;
}

// Evaluate an expression statement, whose value nobody uses.
void eval_for_effect(node *t);

// The field number an expression designates (truncated toward zero); fatal
// "attempt to access field %ld" below 0 and at the split limit or beyond.
long field_number(node *expr);
// The same for the number x an expression gave.
long field_index(double x);

// Pieces of the tree evaluator that the compiled form shares.

// The result of an arithmetic operator kind (or its compound store) on a and b.
double arithmetic(int kind, double a, double b);
// Whether a comparison kind holds for compare_values' answer c.
bool comparison_holds(int kind, int c);
// l and r joined, as a temporary (l may grow in place when it is one).
operand concatenate(operand l, operand r);
// true when t names the variable or parameter target
bool names_target(const node *t, const node *target);
// Growing a store's target in place, for `s = s x ...` and `a[k] = a[k] x ...`.
// append_shape: for the store t, the first term of its concatenation (the
// target itself) when the other terms, at most APPEND_TERMS_MAX of them, can
// neither store into anything nor reach the target's variable or array;
// else null.  The tree alone decides it; the kinds of the variable and the
// array are still to be checked at each store.
constexpr int APPEND_TERMS_MAX = 32;
const node *append_shape(const node *t);
// True when v, the value in the target's slot, is the slot's alone and may
// grow: its string form is then current.
bool ready_to_grow(node *v);
// piece's string form appended to v's string (amortized growth).
void append_text(node *v, operand piece);
// v, grown, is a plain string from now on.
inline void end_append(node *v) { v->flags = (v->flags & ~(F_NUMBER | F_CLASS)) | F_STRING; }
// The store t (an N_store) without the in-place append: the right side's value
// held, the target resolved, the value stored; returns the target's value.
node *plain_store(node *t);
// A private temporary copy of v for a function's caller.
operand returned_value(operand v);
// The entries of a compiled call c of a user function: c->an the
// definition (its parameter count in its header), c->items the compiled arguments
// that bind parameters, c->b the compiled body (or null), c->hold set when
// the call has more arguments than parameters.
struct code;
handed call_value(const code *c);
double call_number(const code *c);
// The entry of a compiled return statement (c->a the expression or null).
int return_run(const code *c);
// The value entry of a compiled conditional expression.
handed conditional_value(const code *c);

// Fix stack_floor for the running thread.
void init_stack_guard();

#endif
