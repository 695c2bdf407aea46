// The compiled form of rules, function bodies and expressions, kept beside the syntax trees.
#ifndef YAWK_INTERP_CODE_H
#define YAWK_INTERP_CODE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "value/node.h"
#include "value/operand.h"

/*
** Every tree node the compiler translates gets a code record with its
** operands resolved (variables to their holders, parameters to frame slots,
** constants to ready numbers, calls to the definition) and typed entry
** points, so that numeric code needs no value node.  tree_eval, truth_of and
** exec_flow hand a translated node to its record; a node left untranslated
** runs on the tree as before, and its children may again be translated.
** Each entry does exactly what the tree evaluator does for the node: the same
** evaluation order, conversions, positions and depth checks.
*/
struct code;
using value_entry = handed (*)(const code *);
using number_entry = double (*)(const code *);
using truth_entry = int (*)(const code *);
using run_entry = int (*)(const code *);

// 72 bytes: a large program has one or more of these per statement.
struct code {
  value_entry value;    // as tree_eval
  number_entry number;  // the number of that value, released
  truth_entry truth;    // as truth_of
  run_entry run;        // as exec_flow: the statement's flow code
  node *tree;           // the node translated (position, fallback)
  // operands (further ones are items); an operand whose shape the entry
  // fixes is instead a numeric constant's number, a variable's holder or a
  // parameter's frame slot
  union {
    const code *a;
    double ka;
    node *an;  // (also a call's definition, a chain's innermost node)
    size_t aslot;
  };
  union {
    const code *b;
    double kb;
    node *bn;
    size_t bslot;
  };
  // what the entry resolved; the kind of record says which
  union {
    node *sym;    // the holder, constant or definition
    size_t slot;  // a parameter's frame slot (with param set), a field number
    // the terms of a chain, the arguments, the statements of a list; the
    // third and fourth operands (of a conditional, an if, a for)
    const code *const *items;
  };
  uint32_t n_items;
  uint16_t op;          // the operator kind
  bool hold : 1;        // the right operand may change the value of the left
  bool early : 1;       // both numbers may be taken in operand order
  bool numeric : 1;     // the value is always a temporary plain number
  bool param : 1;       // the variable or array resolved is a parameter (slot)
  uint8_t facts;        // what a built-in call knows of its arguments
};

// The records, in blocks that never move.  Records are numbered from 1 in
// the order made (number n is slot n % CODE_BLOCK of block n / CODE_BLOCK),
// and a translated node's code_index is the number of its record.
constexpr unsigned CODE_BLOCK_SHIFT = 7;
constexpr size_t CODE_BLOCK = size_t(1) << CODE_BLOCK_SHIFT;
extern std::vector<std::unique_ptr<code[]>> code_blocks;
extern uint32_t codes_made;  // the numbers below this are records made (0 is none)

// The record of a translated tree node, or null.
static_assert(sizeof(code) == 72, "see the comment on code");

inline const code *compiled_form(const node *t) {
  uint32_t i = t->code_index;
  if (i == 0 || i >= codes_made) return nullptr;
  const code *c = &code_blocks[i >> CODE_BLOCK_SHIFT][i & (CODE_BLOCK - 1)];
  return c->tree == t ? c : nullptr;
}

// Translate every rule of the parsed program (after parsing, before BEGIN
// runs).  A function's body is translated when it is first called, so a
// large library costs only what runs of it.  Translation itself reports
// nothing and evaluates nothing.
void compile_program();

// The record of the function definition def's body, translating it first if
// it has none yet; null for an empty body.
const code *function_body(node *def);

// function_body for the definition of the compiled call c, kept in c->b.
const code *call_body(const code *c);

// Translate the statement t of a statement list as soon as it is parsed, where
// its record makes part of its tree unneeded: that part is given back to the
// node pool and so to the rest of the parse.  The record is the one
// compile_program would make.
void translate_statement(node *t);

#endif
