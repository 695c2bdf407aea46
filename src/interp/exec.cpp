// The statement interpreter: rule lists, control statements, loops and the transfers out of them.
#include <cmath>
#include <cstdint>

#include "array/array.h"
#include "builtin/builtin.h"
#include "interp/code.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "io/input.h"
#include "main/dialect.h"
#include "main/globals.h"
#include "parse/parse.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/text.h"
#include "value/value.h"

int loop_depth = 0;

/*
** Transfers.  next and exit end the rule list (nextfile is next after
** closing the current input file), break and continue the
** innermost loop, return the innermost call.  Each is a status code handed
** back through exec_flow, so that the common cases cost a compare.  Only a
** statement inside a user function called from an expression cannot hand a
** code back through the expression: func_call turns next and exit into a
** rule_transfer exception, which the rule runner catches.  A function body
** starts with no loop of its own, so break and continue outside its loops are
** "unexpected" there rather than leaving the call; return outside any call is
** fatal.
*/

static int run_while(node *t) {
  int result = FLOW_NORMAL;
  loop_depth++;
  while (truth_of(t->left)) {
    int f = exec_flow(t->right);
    if (f == FLOW_NORMAL || f == FLOW_CONTINUE) continue;
    if (f != FLOW_BREAK) result = f;
    break;
  }
  loop_depth--;
  return result;
}

static int run_do(node *t) {
  int result = FLOW_NORMAL;
  loop_depth++;
  do {
    int f = exec_flow(t->right);
    if (f == FLOW_NORMAL || f == FLOW_CONTINUE) continue;
    if (f != FLOW_BREAK) result = f;
    break;
  } while (truth_of(t->left));
  loop_depth--;
  return result;
}

static int run_for(node *t) {
  for_header *h = t->right->header;
  int result = FLOW_NORMAL;
  loop_depth++;
  if (h->init != nullptr) exec_flow(h->init);
  while (truth_of(h->cond)) {
    int f = exec_flow(t->left);
    if (f != FLOW_NORMAL && f != FLOW_CONTINUE) {
      if (f != FLOW_BREAK) result = f;
      break;
    }
    if (h->incr != nullptr) exec_flow(h->incr);
  }
  loop_depth--;
  return result;
}

// ends an abandoned scan also when a transfer leaves the loop by exception
struct scan_guard {
  assoc_scan_state *scan;
  ~scan_guard() { assoc_scan_end(scan); }
};

static int run_for_in(node *t) {
  for_header *h = t->right->header;
  long target_field;
  node *cell = get_lvalue(h->init, true, &target_field);
  if (cell == nullptr) BAIL_OUT();
  int result = FLOW_NORMAL;
  loop_depth++;
  scan_guard guard{assoc_scan(h->incr)};
  while (guard.scan != nullptr) {
    put_value(cell, current_subscript(guard.scan));
    if (target_field == 0) resplit_record();
    int f = exec_flow(t->left);
    if (f != FLOW_NORMAL && f != FLOW_CONTINUE) {
      if (f != FLOW_BREAK) result = f;
      break;
    }
    guard.scan = assoc_scan_next(guard.scan);
  }
  loop_depth--;
  return result;
}

static void run_exit(node *t) {
  exit_pending = true;
  if (t->left == nullptr && rules.bare_exit_keeps_status) return;
  double x = number_of(operand_value(t->left).get());
  int64_t n = 0;
  if (std::isfinite(x) && std::fabs(x) < 9.2e18) n = static_cast<int64_t>(x);
  exit_status = static_cast<int16_t>(static_cast<uint16_t>(n & 0xffff));
}

// True when v is what a parameter or local of the running call holds.
static bool held_by_frame(const node *v) {
  for (size_t i = 0; i < frame_size; i++)
    if (frame_slots[i].storage.held_value == v) return true;
  return false;
}

// A private temporary copy of v for the caller of the function: a value that
// some variable holds must not travel flagged temporary.
operand returned_value(operand r) {
  if (r.owned()) {
    r->flags |= F_OWNED;
    return r;
  }
  node *v = r.get();
  if (!(v->flags & F_STRING)) return temp_number(v->number);
  if (has_own_text(v) && !text_shared(v->string) && held_by_frame(v)) {
    // a local's text nobody else has: the frame goes, so the text moves to the caller
    r.hold();
    return r;
  }
  return private_copy(v);
}

static void run_return(node *t) {
  if (call_depth == 0) fatal_error("return outside a function");
  current_result->set(returned_value(operand_value(t->left)));
}

int exec_flow(node *t) {
  check_stack_depth();
  for (;;) {  // statements in tail position continue here instead of recursing
    if (t == nullptr) return FLOW_NORMAL;
    if (const code *c = compiled_form(t)) return c->run(c);
    switch (t->kind) {
      case N_value:
      case N_variable:
      case N_array_variable:
      case N_param:
      case N_function_def:
        operand_value(t);
        return FLOW_NORMAL;
      default:
        set_position(t);
        break;
    }
    switch (t->kind) {
      case N_stmt_chain:
        for (; t->right != nullptr; t = t->right) {
          int f = exec_flow(t->left);
          if (f != FLOW_NORMAL) return f;
        }
        t = t->left;
        continue;
      case N_if:
        t = truth_of(t->left) ? t->right->left : t->right->right;
        continue;
      case N_while: return run_while(t);
      case N_do: return run_do(t);
      case N_for: return run_for(t);
      case N_for_in: return run_for_in(t);
      case N_break:
        if (loop_depth == 0) fatal_error("unexpected break");
        return FLOW_BREAK;
      case N_continue:
        if (loop_depth == 0) fatal_error("unexpected continue");
        return FLOW_CONTINUE;
      case N_print: print_statement(t); return FLOW_NORMAL;
      case N_printf: printf_statement(t); return FLOW_NORMAL;
      case N_next: return FLOW_NEXT;
      case N_nextfile:
        // the rest of the current file goes unread; the rules then end as for next
        skip_current_input();
        return FLOW_NEXT;
      case N_exit: run_exit(t); return FLOW_EXIT;
      case N_return: run_return(t); return FLOW_RETURN;
      case N_rule_chain:
      case N_rule: return exec_stmt(t) ? FLOW_NORMAL : FLOW_EXIT;
      default: eval_for_effect(t); return FLOW_NORMAL;
    }
  }
}

// the print statement a rule without action runs: the record and ORS
static node default_print = [] {
  node n{};
  n.kind = N_print;
  return n;
}();

static int run_rules(node *list) {
  int saved_loops = loop_depth;
  long saved_calls = call_depth;
  call_result *saved_result = current_result;
  frame_slot *saved_slots = frame_slots;
  size_t saved_size = frame_size;
  frame_arena::mark saved_frames = frame_stack.position();
  node *cell = list;
  try {
    while (node *rule = next_rule(cell)) {
      set_position(rule);
      if (rule->left != nullptr && !truth_of(rule->left)) continue;
      node *action = rule->right;
      if (action == nullptr) {
        print_statement(&default_print);
        continue;
      }
      if (action->kind == N_none) continue;
      int f = exec_flow(action);
      if (f == FLOW_NEXT) return 1;
      if (f == FLOW_EXIT) return 0;
    }
  } catch (rule_transfer &transfer) {
    loop_depth = saved_loops;
    call_depth = saved_calls;
    current_result = saved_result;
    frame_slots = saved_slots;
    frame_size = saved_size;
    frame_stack.reset(saved_frames);  // slots of a call abandoned while binding
    return transfer.code == FLOW_EXIT ? 0 : 1;
  }
  return 1;
}

int exec_stmt(node *tree) {
  if (tree == nullptr) return 1;
  if (tree->kind == N_rule_chain || tree->kind == N_rule) return run_rules(tree);
  int f = exec_flow(tree);
  return f == FLOW_EXIT ? 0 : 1;
}

int run_main_rules() { return main_rules ? run_rules(main_rules) : 1; }
