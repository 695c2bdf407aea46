// Calls of user-defined functions: frames, argument binding, return values and handing arrays back.
#include "array/array.h"
#include "interp/code.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "parse/symtab.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

frame_arena frame_stack;
size_t frame_base = 0;
size_t frame_size = 0;
long call_depth = 0;
node *return_value = nullptr;
bool return_unboxed = false;
double return_number = 0;

node *param_holder(node *param) {
  if (param->param_slot >= frame_size) BAIL_OUT();  // the parser keeps function names out of bodies
  return frame_stack[frame_base + param->param_slot].holder;
}

// The slot's holder, a variable of kind holding value.
static node *slot_holder(frame_slot &s, int kind, node *value, node *source, bool by_reference) {
  node *h = &s.storage;
  h->kind = static_cast<uint16_t>(kind);
  h->flags = F_OWNED;
  h->held_value = value;
  h->array_table = nullptr;
  h->var_name = nullptr;
  s.holder = h;
  s.source = source;
  s.by_reference = by_reference;
  return h;
}

// Bind the arguments to slots base.. of a frame of n slots; the caller's frame
// is still current, so the arguments are evaluated where they stand.
static void bind_arguments(const char *name, node *args, const code *const *arg_codes, size_t base,
                           size_t n) {
  size_t i = 0;
  for (; args != nullptr && i < n; args = args->right, i++) {
    node *expr = args->left;
    node *src = expr;
    if (expr != nullptr && expr->kind == N_param) src = param_holder(expr);
    frame_slot &slot = frame_stack[base + i];
    if (src != nullptr && src->kind == N_array_variable) {
      // arrays go by reference: the holder shares the caller's table
      node *h = slot_holder(slot, N_array_variable, null_string_node, nullptr, true);
      h->array_table = src->array_table;
      h->var_name = src->var_name;
    } else {
      node *v;
      try {
        v = arg_codes != nullptr ? arg_codes[i]->value(arg_codes[i]) : operand_value(expr);
      } catch (rule_transfer &) {
        // next or exit while binding: the holders bound so far go too
        for (size_t j = 0; j < i; j++) drop_ref(frame_stack[base + j].holder->held_value);
        frame_stack.resize(base);
        throw;
      }
      // an untyped variable (or parameter) gets back an array the call makes of it
      node *source = src != nullptr && src->kind == N_variable && src->array_table == nullptr ? src : nullptr;
      slot_holder(slot, N_variable, dupnode(v), source, false);
    }
  }
  if (args != nullptr) warn("function `%s' called with more arguments than declared", name);
  for (; i < n; i++) slot_holder(frame_stack[base + i], N_variable, null_string_node, nullptr, false);
}

static void dismantle(size_t base, size_t n) {
  for (size_t i = 0; i < n; i++) {
    frame_slot &s = frame_stack[base + i];
    node *h = s.holder;
    if (s.source != nullptr && h->kind == N_array_variable && s.source->kind == N_variable &&
        s.source->array_table == nullptr) {
      s.source->array_table = h->array_table;
      s.source->kind = N_array_variable;
    } else if (!s.by_reference && h->array_table != nullptr) {
      array_discard(h);  // a local array: nothing reaches it after the call
    }
    drop_ref(h->held_value);
  }
  frame_stack.resize(base);
}

node *func_call(node *name_node, node *args) {
  check_stack_depth();
  const char *name = name_node->string;
  node *def = find_symbol(name);
  if (def == nullptr || def->kind != N_function_def) fatal_error("function `%s' not defined", name);
  return call_function(def, name, args, nullptr, nullptr);
}

node *call_function(node *def, const char *name, node *args, const code *const *arg_codes,
                    const code *body, double *number_out) {
  check_stack_depth();
  size_t n = def->left->param_slot;
  size_t base = frame_stack.size();
  frame_stack.resize(base + n);
  bind_arguments(name, args, arg_codes, base, n);

  size_t saved_base = frame_base, saved_size = frame_size;
  int saved_loops = loop_depth;
  node *saved_return = return_value;
  bool saved_unboxed = return_unboxed;
  double saved_number = return_number;
  frame_base = base;
  frame_size = n;
  loop_depth = 0;  // break and continue do not reach the caller's loops
  call_depth++;
  auto restore = [&] {
    frame_base = saved_base;
    frame_size = saved_size;
    loop_depth = saved_loops;
    call_depth--;
  };
  int flow;
  try {
    flow = body != nullptr ? body->run(body) : exec_flow(def->right);
  } catch (rule_transfer &) {
    restore();
    return_value = saved_return;
    return_unboxed = saved_unboxed;
    return_number = saved_number;
    dismantle(base, n);
    throw;
  }
  node *result = null_string_node;
  if (flow == FLOW_RETURN) {
    if (!return_unboxed)
      result = return_value;
    else if (number_out == nullptr)
      result = temp_number(return_number);
    else
      *number_out = return_number, result = nullptr;
  }
  return_value = saved_return;
  return_unboxed = saved_unboxed;
  return_number = saved_number;
  restore();
  dismantle(base, n);
  if (flow == FLOW_NEXT || flow == FLOW_EXIT) throw rule_transfer{flow};
  return result;
}
