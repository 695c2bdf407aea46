// Calls of user-defined functions: frames, argument binding, return values and handing arrays back.
#include "array/array.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "parse/symtab.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

std::vector<frame_slot> frame_stack;
size_t frame_base = 0;
size_t frame_size = 0;
long call_depth = 0;
node *return_value = nullptr;

node *param_holder(node *param) {
  if (param->param_slot >= frame_size) BAIL_OUT();  // the parser keeps function names out of bodies
  return frame_stack[frame_base + param->param_slot].holder;
}

static node *new_holder(node *value) {
  node *h = newnode(N_variable);
  h->held_value = value;
  h->array_table = nullptr;
  h->var_name = nullptr;
  return h;
}

// Bind the arguments to slots base.. of a frame of n slots; the caller's frame
// is still current, so the arguments are evaluated where they stand.
static void bind_arguments(const char *name, node *args, size_t base, size_t n) {
  size_t i = 0;
  for (; args != nullptr && i < n; args = args->right, i++) {
    node *expr = args->left;
    node *src = expr;
    if (expr != nullptr && expr->kind == N_param) src = param_holder(expr);
    node *h;
    node *source = nullptr;
    bool by_reference = false;
    if (src != nullptr && src->kind == N_array_variable) {
      // arrays go by reference: the holder shares the caller's table
      h = newnode(N_array_variable);
      h->held_value = null_string_node;
      h->array_table = src->array_table;
      h->var_name = src->var_name;
      by_reference = true;
    } else {
      node *v;
      try {
        v = operand_value(expr);
      } catch (rule_transfer &) {
        // next or exit while binding: the holders bound so far go too
        for (size_t j = 0; j < i; j++) {
          pending_release = frame_stack[base + j].holder->held_value;
          drop_ref();
          recycle_node(frame_stack[base + j].holder);
        }
        frame_stack.resize(base);
        throw;
      }
      h = new_holder(dupnode(v));
      // an untyped variable (or parameter) gets back an array the call makes of it
      if (src != nullptr && src->kind == N_variable && src->array_table == nullptr) source = src;
    }
    frame_stack[base + i] = {h, source, by_reference};
  }
  if (args != nullptr) warn("function `%s' called with more arguments than declared", name);
  for (; i < n; i++) frame_stack[base + i] = {new_holder(null_string_node), nullptr, false};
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
    pending_release = h->held_value;
    drop_ref();
    recycle_node(h);
  }
  frame_stack.resize(base);
}

node *func_call(node *name_node, node *args) {
  check_stack_depth();
  const char *name = name_node->string;
  node *def = find_symbol(name);
  if (def == nullptr || def->kind != N_function_def) fatal_error("function `%s' not defined", name);
  return call_function(def, name, args);
}

node *call_function(node *def, const char *name, node *args) {
  check_stack_depth();
  size_t n = def->left->param_slot;
  size_t base = frame_stack.size();
  frame_stack.resize(base + n, frame_slot{nullptr, nullptr, false});
  bind_arguments(name, args, base, n);

  size_t saved_base = frame_base, saved_size = frame_size;
  int saved_loops = loop_depth;
  node *saved_return = return_value;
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
  int code;
  try {
    code = exec_flow(def->right);
  } catch (rule_transfer &) {
    restore();
    return_value = saved_return;
    dismantle(base, n);
    throw;
  }
  node *result = code == FLOW_RETURN ? return_value : null_string_node;
  return_value = saved_return;
  restore();
  dismantle(base, n);
  if (code == FLOW_NEXT || code == FLOW_EXIT) throw rule_transfer{code};
  return result;
}
