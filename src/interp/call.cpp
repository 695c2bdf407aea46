// Calls of user-defined functions: frames, argument binding, return values and handing arrays back.
#include "array/array.h"
#include "interp/code.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "parse/symtab.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/text.h"
#include "value/value.h"

frame_arena frame_stack;
frame_slot *frame_slots = nullptr;
size_t frame_size = 0;
long call_depth = 0;
call_result *current_result = nullptr;

frame_slot *frame_arena::push_block(size_t n) {
  // a frame starts a block of its own when the current one has no room left;
  // the blocks above the newest frame are free, one too small is replaced
  if (!blocks.empty()) top++;
  if (top == blocks.size()) blocks.push_back(block{nullptr, 0});
  block &b = blocks[top];
  if (b.slots == nullptr || b.size < n) {
    size_t size = n > BLOCK ? n : BLOCK;
    b.slots.reset(new frame_slot[size]);
    b.size = size;
  }
  used = n;
  return b.slots.get();
}

node *param_holder(node *param) {
  if (param->param_slot >= frame_size) BAIL_OUT();  // the parser keeps function names out of bodies
  return &frame_slots[param->param_slot].storage;
}

// The slot's holder, a variable of kind; its cell holds nothing yet.
static node *slot_holder(frame_slot &s, int kind, node *source, bool by_reference) {
  node *h = &s.storage;
  h->kind = static_cast<uint16_t>(kind);
  h->flags = F_OWNED;
  h->held_value = &s.cell;
  h->array_table = nullptr;
  h->var_name = nullptr;
  s.source = source;
  s.by_reference = by_reference;
  s.cell.kind = N_value;
  s.cell.code_index = 0;
  s.cell.flags = 0;
  return h;
}

// bind an array by reference
static void bind_array(frame_slot &s, node *src) {
  node *h = slot_holder(s, N_array_variable, nullptr, true);
  init_cell(&s.cell);
  h->array_table = src->array_table;
  h->var_name = src->var_name;
}

// bind the number x
static void bind_number(frame_slot &s, double x) {
  slot_holder(s, N_variable, nullptr, false);
  node *v = &s.cell;
  v->number = x;
  v->string = nullptr;
  v->string_length = 0;
  v->flags = F_OWNED | F_NUMBER | F_NUMVAL;
}

// bind the value v; source as for slot_holder
static void bind_value(frame_slot &s, operand v, node *source) {
  slot_holder(s, N_variable, source, false);
  put_value(&s.cell, std::move(v));
}

// a parameter with no argument: an untyped local
static void bind_nothing(frame_slot &s) {
  slot_holder(s, N_variable, nullptr, false);
  init_cell(&s.cell);
}

// what a slot holds goes with its frame
static inline void release_slot(frame_slot &s) { drop_cell(&s.cell); }

// next or exit while binding: the slots bound so far go too
static void abandon_binding(frame_slot *f, size_t bound, frame_arena::mark m) {
  for (size_t j = 0; j < bound; j++) release_slot(f[j]);
  frame_stack.reset(m);
}

// Bind the arguments of a tree call to the n slots of frame f; the caller's
// frame is still current, so the arguments are evaluated where they stand.
static void bind_arguments(const char *name, node *args, frame_slot *f, size_t n, frame_arena::mark m) {
  size_t i = 0;
  for (; args != nullptr && i < n; args = args->right, i++) {
    node *expr = args->left;
    node *src = expr;
    if (expr != nullptr && expr->kind == N_param) src = param_holder(expr);
    frame_slot &slot = f[i];
    if (src != nullptr && src->kind == N_array_variable) {
      bind_array(slot, src);  // arrays go by reference: the holder shares the caller's table
      continue;
    }
    operand v;
    try {
      v = operand_value(expr);
    } catch (rule_transfer &) {
      abandon_binding(f, i, m);
      throw;
    }
    // an untyped variable (or parameter) gets back an array the call makes of it
    node *source = src != nullptr && src->kind == N_variable && src->array_table == nullptr ? src : nullptr;
    bind_value(slot, std::move(v), source);
  }
  if (args != nullptr) warn("function `%s' called with more arguments than declared", name);
  for (; i < n; i++) bind_nothing(f[i]);
}

// the variable or parameter holder an argument names, or null
static node *compiled_holder(const code *a) {
  node *t = a->tree;
  if (t == nullptr) return nullptr;
  if (t->kind == N_variable || t->kind == N_array_variable) return t;
  if (t->kind == N_param) return param_holder(t);
  return nullptr;
}

// As bind_arguments, for the compiled arguments of call c.
[[gnu::always_inline]] static inline void bind_codes(const code *c, frame_slot *f, size_t n, frame_arena::mark m) {
  size_t given = c->n_items, i = 0;
  for (; i < given; i++) {
    const code *a = c->items[i];
    frame_slot &slot = f[i];
    try {
      if (a->numeric) {
        bind_number(slot, a->number(a));
        continue;
      }
      node *src = compiled_holder(a);
      if (src != nullptr && src->kind == N_array_variable) {
        bind_array(slot, src);
        continue;
      }
      operand v = a->value(a);
      node *source = src != nullptr && src->kind == N_variable && src->array_table == nullptr ? src : nullptr;
      bind_value(slot, std::move(v), source);
    } catch (rule_transfer &) {
      abandon_binding(f, i, m);
      throw;
    }
  }
  if (c->hold) warn("function `%s' called with more arguments than declared", c->tree->right->string);
  for (; i < n; i++) bind_nothing(f[i]);
}

[[gnu::always_inline]] static inline void dismantle(frame_slot *f, size_t n) {
  for (size_t i = 0; i < n; i++) {
    frame_slot &s = f[i];
    node *h = &s.storage;
    if (h->array_table != nullptr) {
      if (s.source != nullptr && h->kind == N_array_variable && s.source->kind == N_variable &&
          s.source->array_table == nullptr) {
        s.source->array_table = h->array_table;
        s.source->kind = N_array_variable;
      } else if (!s.by_reference) {
        array_discard(h);  // a local array: nothing reaches it after the call
      }
    }
    release_slot(s);
  }
}

// The result of return e.  A plain number travels unboxed: the caller would
// only get a private temporary number of it.
[[gnu::always_inline]] static inline void set_return(const code *e, call_result *r) {
  while (e->value == conditional_value) {
    set_position(e->tree);
    e = e->a->truth(e->a) ? e->b : e->items[0];
  }
  if (e->numeric) {
    r->set(e->number(e));
    return;
  }
  operand v = e->value(e);
  // exactly what a new number would be: the caller's copy could not differ
  if ((v->flags & (F_NUMBER | F_STRING | F_CLASS)) == (F_NUMBER | F_NUMVAL)) {
    r->set(v->number);
    return;
  }
  r->set(returned_value(std::move(v)));
}

[[gnu::always_inline]] static inline int run_return(const code *c, call_result *r) {
  check_stack_depth();
  set_position(c->tree);
  if (call_depth == 0) fatal_error("return outside a function");
  if (c->a == nullptr) {
    r->set(returned_value(operand()));
  } else {
    set_return(c->a, r);
  }
  return FLOW_RETURN;
}

int return_run(const code *c) { return run_return(c, current_result); }

// Run a function's body (its record, null for an empty body) in frame f of
// n slots, bound already.  The result is a temporary, or null_string_node
// when the body ends without return; with number_out not null and a plain
// number returned, null (no value) and the number in *number_out.
[[gnu::always_inline]] static inline handed run_call(const code *body, frame_slot *f, size_t n,
                                                    frame_arena::mark m, double *number_out) {
  // the caller's frame comes back, and this one goes, however the body is left
  struct frame_scope {
    frame_slot *saved_slots = frame_slots, *f;
    size_t saved_size = frame_size, n;
    int saved_loops = loop_depth;
    frame_arena::mark m;
    call_result result = {};  // what a return hands over, the call's own
    ~frame_scope() {
      result.drop();
      frame_slots = saved_slots;
      frame_size = saved_size;
      loop_depth = saved_loops;
      call_depth--;
      dismantle(f, n);
      frame_stack.reset(m);
    }
  } scope{.f = f, .n = n, .m = m};
  call_result &result = scope.result;
  frame_slots = f;
  frame_size = n;
  loop_depth = 0;  // break and continue do not reach the caller's loops
  call_depth++;
  int flow;
  if (body != nullptr && body->run == return_run) {
    // a body that is one return statement is run here, one level of calls
    // less; the returns of the calls it makes go to their own records
    flow = run_return(body, &result);
  } else {
    // (a next or exit leaving the body leaves current_result to the rule runner)
    call_result *saved = current_result;
    current_result = &result;
    flow = body == nullptr ? FLOW_NORMAL : body->run(body);
    current_result = saved;
  }
  if (flow == FLOW_NEXT || flow == FLOW_EXIT) throw rule_transfer{flow};
  if (flow != FLOW_RETURN) return handed{null_string_node};
  if (result.kind == call_result::VALUE) return result.take();
  if (number_out == nullptr) return temp_number(result.number);
  *number_out = result.number;
  return handed{nullptr};
}

operand func_call(node *name_node, node *args) {
  check_stack_depth();
  const char *name = name_node->string;
  node *def = find_symbol(name);
  if (def == nullptr || def->kind != N_function_def) fatal_error("function `%s' not defined", name);
  size_t n = def->left->param_slot;
  frame_arena::mark m = frame_stack.position();
  frame_slot *f = frame_stack.push(n);
  bind_arguments(name, args, f, n, m);
  return run_call(function_body(def), f, n, m, nullptr);
}

[[gnu::always_inline]] static inline handed call_compiled(const code *c, double *number_out) {
  check_stack_depth();
  set_position(c->tree);
  node *def = c->an;
  size_t n = def->left->param_slot;
  frame_arena::mark m = frame_stack.position();
  frame_slot *f = frame_stack.push(n);
  bind_codes(c, f, n, m);
  const code *body = c->b != nullptr ? c->b : call_body(c);
  return run_call(body, f, n, m, number_out);
}

handed call_value(const code *c) { return call_compiled(c, nullptr); }

double call_number(const code *c) {
  double x = 0;
  handed h = call_compiled(c, &x);
  if (h.n == nullptr) return x;
  return number_of(operand(h).get());
}
