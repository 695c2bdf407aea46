// The search accelerators behind rx_search and rx_test: the code as a graph of one-byte steps, the literal every match contains, and the lazy DFA.
#ifndef YAWK_REGEX_ACCEL_H
#define YAWK_REGEX_ACCEL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "regex/code.h"
#include "regex/regex.h"

// --- the graph (graph.cpp) ---

enum rx_step_kind : uint8_t {
  step_byte,     // consumes one byte of its set
  step_split,    // goes on at next and at alt
  step_jump,     // goes on at next
  step_assert,   // goes on at next when the assertion op holds
  step_backref,  // consumes the text of a group: not a regular language
  step_match,    // the end of the code
};

struct rx_byte_set {
  uint64_t bits[4];
  bool has(unsigned c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
};

struct rx_step {
  uint8_t kind;
  uint8_t op;        // step_assert: the assertion's opcode
  int16_t literal;   // step_byte from an op_literal: its pattern byte (translated); else -1
  uint32_t set;      // step_byte: index into rx_graph::sets
  uint32_t next;
  uint32_t alt;      // step_split only
};

// Text contexts seen by assertions: the byte before a position, or the one at it.
enum rx_context : uint8_t { ctx_edge, ctx_newline, ctx_word, ctx_other };

struct rx_graph {
  std::vector<rx_step> steps;
  std::vector<rx_byte_set> sets;
  uint32_t entry = 0;
  uint32_t match = 0;
  bool has_backref = false;
  bool has_assert = false;
  // bytes that no step and no assertion can tell apart share a class
  unsigned class_count = 0;
  uint8_t byte_class[256];
  uint8_t class_byte[256];  // a member of each class
};

// Build g from p's code; false when the code holds something unknown.
bool rx_build_graph(const rx_pattern *p, rx_graph &g);

// Whether the assertion with opcode op holds between the two contexts.
bool rx_assertion_holds(uint8_t op, uint8_t prev, uint8_t next);

// Set map[c] for each byte c a match can begin with; true when no match can
// be empty (then a match begins only at such a byte).
bool rx_start_bytes(const rx_graph &g, char map[256]);

inline rx_context context_of(unsigned char c) {
  return c == '\n' ? ctx_newline : word_table.is_word[c] ? ctx_word : ctx_other;
}

// --- the required literal (prefilter.cpp) ---

struct rx_literal {
  std::string bytes;                  // pattern bytes (translated); empty: none found
  const unsigned char *fold = nullptr;  // the pattern's translation table
  bool folded = false;                // some byte has more than one text byte
  // the text bytes of the first and the last byte (two the same when only one)
  unsigned char first[2] = {0, 0}, last[2] = {0, 0};
  bool many = false;                  // a byte with more than two text bytes
  size_t max_offset = SIZE_MAX;       // most bytes a match consumes before it; SIZE_MAX: no bound
};

// The longest run of bytes every match of g contains, or an empty one.
void rx_find_literal(const rx_graph &g, const unsigned char *fold, rx_literal &lit);

// The first occurrence of want[0..n) (n >= 1) in t[from..len), or SIZE_MAX.
size_t rx_find_bytes(const unsigned char *t, size_t len, size_t from, const unsigned char *want,
                     size_t n);

// The first occurrence of lit in t[from..len), or SIZE_MAX.
size_t rx_next_literal(const rx_literal &lit, const unsigned char *t, size_t len, size_t from);

// --- the DFA (dfa.cpp) ---

struct rx_dfa;

// Where a scan may jump ahead while no match is under way (see rx_skip_to).
struct rx_skip {
  const rx_literal *literal = nullptr;  // with a bounded max_offset
  int only_byte = -1;                   // the only byte a match starts with
  bool empty_at_end = false;            // with only_byte: an empty match may stand at the end
};

// A DFA over g (which must outlive it, and have no back-reference).  Grouped:
// it tells where the leftmost match starts; otherwise only whether one exists.
rx_dfa *rx_dfa_new(const rx_graph *g, bool grouped, const rx_skip &skip);
void rx_dfa_free(rx_dfa *d);

// The memory of one DFA's states (8 MB; tests make it smaller).  Past it the
// states are dropped and made again, unless they were not reused enough to
// pay: then the DFA gives up.
extern size_t rx_dfa_cap;

// The result of a scan when the DFA gave up (it stays given up).
constexpr ptrdiff_t RX_GAVE_UP = -2;

// How many times d dropped its states.
uint32_t rx_dfa_flushes(const rx_dfa *d);

// Existence: 1 when a match starts in from..len of t[0..len), else 0.  Grouped:
// the leftmost position in from..last_start where a match starts, else -1.
// RX_GAVE_UP when the DFA cannot answer.
ptrdiff_t rx_dfa_scan(rx_dfa *d, const unsigned char *t, size_t len, size_t from,
                      size_t last_start);

// --- the chain (chain.cpp) ---

constexpr uint16_t CHAIN_MANY = UINT16_MAX;  // a count with no bound

// One element of a chain: an assertion, or one byte of text taken min to max times.
enum rx_chain_kind : uint8_t {
  chain_once,      // one byte
  chain_longest,   // a count of bytes where no shorter count can lead to a match
  chain_counted,   // a count of bytes, the longest tried first
  chain_assert,    // an assertion
};

struct rx_chain_item {
  uint8_t kind = chain_once;
  uint8_t assert_op = 0;      // chain_assert: the assertion's opcode
  uint16_t min = 0, max = 0;  // counts, max CHAIN_MANY for no bound
  bool accept[256] = {};      // the text bytes it takes (translation applied)
};

// Code that is nothing but a row of one-byte items (each once, optional,
// repeated or an interval) and assertions: no groups, alternatives or
// back-references.  Its matches are found by trying the counts as the
// backtracker does, without running the code.
struct rx_chain {
  std::vector<rx_chain_item> items;
  bool first[256] = {};  // the bytes a match can begin with
  bool anywhere = false; // a match may be empty: any position is a candidate
  int only_byte = -1;    // the only byte of first, or -1
  bool skip_run = false; // the first item is an unbounded loop: a failed start rules out its run
  bool single_run = false;  // the chain is one chain_longest item of at least one byte, no bound
  bool fixed = false;       // every item takes one byte or is an assertion: a match has one length
  bool text_start = false;  // the first item is the start of the text
  int reject_byte = -1;     // with single_run: the only byte the item does not take, or -1
};

// Fill ch from p's code; false when the code is not such a row.
bool rx_build_chain(const rx_pattern *p, rx_chain &ch);

// rx_search of ch (range already cut to the text): the leftmost start in
// start..start+range and its end, as the backtracker finds them, or -1.  lit
// (may be null) is a literal every match contains.
ptrdiff_t rx_chain_search(const rx_chain &ch, const rx_literal *lit, const char *text, size_t len,
                          size_t start, size_t range, rx_registers *regs);

struct rx_accel;

// rx_search of a pattern whose accelerator has a chain built (a.chain_state 2).
ptrdiff_t rx_chain_find(const rx_accel &a, const char *text, size_t len, size_t start, size_t range,
                        rx_registers *regs);

// --- the accelerator of one pattern (accel.cpp) ---

struct rx_accel {
  rx_graph graph;
  bool graph_ok = false;
  rx_literal literal;
  char start_map[256];       // with start_exact: the bytes a match begins with
  bool start_exact = false;  // no match is empty
  int start_byte = -1;       // with start_exact: the only byte in start_map
  rx_dfa *exists = nullptr;
  rx_dfa *leftmost = nullptr;
  bool exists_failed = false;
  bool leftmost_failed = false;
  rx_chain chain;
  uint8_t chain_state = 0;  // 0 never searched, 1 searched once, 2 chain built, 3 no chain
  int8_t looks_back = -1;   // rx_looks_back's answer, -1 until asked
};

// Bits of rx_accel_off turn parts off (for comparing with the plain engine):
// the literal, the DFA, the backtracker's first tries before the DFA, the chain.
// With both the literal and the DFA off no accelerator runs, the chain neither.
constexpr unsigned RX_NO_LITERAL = 1, RX_NO_DFA = 2, RX_NO_TRIES = 4, RX_NO_CHAIN = 8;
extern unsigned rx_accel_off;

// The accelerator of p, made at its first use (p's fastmap is valid).
rx_accel *rx_accel_of(rx_pattern *p);
void rx_accel_free(rx_accel *a);

// rx_search with the accelerators (range already cut to the text, fastmap
// valid): the same result, or RX_GAVE_UP when they cannot tell.
ptrdiff_t rx_accel_search(rx_pattern *p, const char *text, size_t len, size_t start,
                          size_t range, rx_registers *regs);

// Whether p matches anywhere in text[0..len) (fastmap valid), or RX_GAVE_UP.
ptrdiff_t rx_accel_test(rx_pattern *p, const char *text, size_t len);

// The search without any accelerator: fastmap and backtracking only.
ptrdiff_t rx_plain_search(rx_pattern *p, const char *text, size_t len, size_t start,
                          size_t range, rx_registers *regs);

// The same, giving up after `budget` positions have failed: then RX_BUDGET_SPENT,
// with *resume the next position to try.
constexpr ptrdiff_t RX_BUDGET_SPENT = -3;
// map, null_match and only stand for the fastmap's.
ptrdiff_t rx_plain_search_for(rx_pattern *p, const char *text, size_t len, size_t start,
                              size_t range, rx_registers *regs, size_t budget, size_t *resume,
                              const char *map, int null_match, int only);

#endif
