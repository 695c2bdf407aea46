// The accelerated search: the required literal first, then the DFA, with the backtracker having the last word on each match.
#include "regex/accel.h"

unsigned rx_accel_off = 0;

namespace {

// failed positions after which a search goes to the DFA
constexpr size_t PLAIN_TRIES = 16;

rx_skip skip_for(const rx_pattern *p, const rx_accel *a) {
  rx_skip k;
  if (!(rx_accel_off & RX_NO_LITERAL) && !a->literal.bytes.empty() &&
      a->literal.max_offset != SIZE_MAX) {
    k.literal = &a->literal;
  } else if (a->start_exact && a->start_byte >= 0) {
    k.only_byte = a->start_byte;
  } else if (p->fastmap && p->fastmap_valid && p->null_match != 1 && p->fastmap_byte >= 0) {
    k.only_byte = p->fastmap_byte;
    k.empty_at_end = p->null_match == 2;
  }
  return k;
}

bool use_literal(const rx_accel *a) {
  return !(rx_accel_off & RX_NO_LITERAL) && !a->literal.bytes.empty();
}

bool dfa_usable(const rx_accel *a, bool failed) {
  return !(rx_accel_off & RX_NO_DFA) && !a->graph.has_backref && !failed;
}

// The plain search, tried only near the occurrences of a literal whose offset
// in a match is bounded: a match starting at x holds an occurrence at or after
// x, and at most max_offset bytes after it.
ptrdiff_t search_near_literal(rx_pattern *p, const rx_literal &lit, const char *text, size_t len,
                              size_t start, size_t range, rx_registers *regs) {
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  size_t last = start + range, pos = start;
  while (pos <= last) {
    size_t q = rx_next_literal(lit, t, len, pos);
    if (q == SIZE_MAX) return -1;
    size_t lo = q - pos > lit.max_offset ? q - lit.max_offset : pos;
    if (lo > last) return -1;
    size_t hi = q < last ? q : last;
    ptrdiff_t at = rx_plain_search(p, text, len, lo, hi - lo, regs);
    if (at >= 0) return at;
    pos = hi + 1;
  }
  return -1;
}

}  // namespace

rx_accel *rx_accel_of(rx_pattern *p) {
  if (p->accel == nullptr) {
    auto *a = new rx_accel;
    a->graph_ok = rx_build_graph(p, a->graph);
    if (a->graph_ok) {
      rx_find_literal(a->graph, p->fold_table, a->literal);
      a->start_exact = rx_start_bytes(a->graph, a->start_map);
      int count = 0;
      for (int c = 0; c < 256; c++)
        if (a->start_map[c]) count++, a->start_byte = c;
      if (count != 1) a->start_byte = -1;
    }
    p->accel = a;
  }
  return p->accel;
}

void rx_accel_free(rx_accel *a) {
  if (a == nullptr) return;
  rx_dfa_free(a->exists);
  rx_dfa_free(a->leftmost);
  delete a;
}

namespace {

// The chain of a pattern searched before: one searched once does not pay for
// its tables, and its first search has the general path.
bool chain_usable(const rx_pattern *p, rx_accel *a) {
  if (rx_accel_off & RX_NO_CHAIN) return false;
  if (a->chain_state == 0) {
    a->chain_state = 1;
    return false;
  }
  if (a->chain_state == 1) a->chain_state = rx_build_chain(p, a->chain) ? 2 : 3;
  return a->chain_state == 2;
}

}  // namespace

ptrdiff_t rx_accel_search(rx_pattern *p, const char *text, size_t len, size_t start, size_t range,
                          rx_registers *regs) {
  rx_accel *a = rx_accel_of(p);
  if (chain_usable(p, a))
    return rx_chain_search(a->chain, use_literal(a) ? &a->literal : nullptr, text, len, start,
                           range, regs);
  if (!a->graph_ok) return RX_GAVE_UP;
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  size_t last = start + range, from = start;
  if (use_literal(a)) {
    size_t q = rx_next_literal(a->literal, t, len, start);
    if (q == SIZE_MAX) return -1;
    if (q - start > a->literal.max_offset) from = q - a->literal.max_offset;
    if (from > last) return -1;
  }
  if (dfa_usable(a, a->leftmost_failed)) {
    // the backtracker first, for as long as it costs little: most searches
    // succeed at the first places the fastmap lets through
    size_t resume = from;
    ptrdiff_t at = RX_BUDGET_SPENT;
    if (!(rx_accel_off & RX_NO_TRIES))
      at = a->start_exact
               ? rx_plain_search_for(p, text, len, from, last - from, regs, PLAIN_TRIES, &resume,
                                     a->start_map, 0, a->start_byte)
               : rx_plain_search_for(p, text, len, from, last - from, regs, PLAIN_TRIES, &resume,
                                     p->fastmap, p->null_match, p->fastmap ? p->fastmap_byte : -1);
    if (at != RX_BUDGET_SPENT) return at;
    from = resume;
    if (a->leftmost == nullptr) a->leftmost = rx_dfa_new(&a->graph, true, skip_for(p, a));
    at = rx_dfa_scan(a->leftmost, t, len, from, last);
    if (at == RX_GAVE_UP) {
      a->leftmost_failed = true;
    } else {
      if (at < 0) return -1;
      if (rx_match(p, text, len, static_cast<size_t>(at), regs) >= 0) return at;
      return rx_plain_search(p, text, len, start, range, regs);  // not expected
    }
  }
  if (use_literal(a) && a->literal.max_offset != SIZE_MAX)
    return search_near_literal(p, a->literal, text, len, from, last - from, regs);
  return rx_plain_search(p, text, len, from, last - from, regs);
}

ptrdiff_t rx_accel_test(rx_pattern *p, const char *text, size_t len) {
  rx_accel *a = rx_accel_of(p);
  size_t last = p->code_used > 0 && p->code[0] == op_text_start ? 0 : len, from = 0;
  if (chain_usable(p, a))
    return rx_chain_search(a->chain, use_literal(a) ? &a->literal : nullptr, text, len, 0, last,
                           nullptr) >= 0;
  if (!a->graph_ok) return RX_GAVE_UP;
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  if (use_literal(a)) {
    size_t q = rx_next_literal(a->literal, t, len, 0);
    if (q == SIZE_MAX) return 0;
    if (q > a->literal.max_offset) from = q - a->literal.max_offset;
    if (from > last) return 0;
  }
  if (dfa_usable(a, a->exists_failed)) {
    if (a->exists == nullptr) a->exists = rx_dfa_new(&a->graph, false, skip_for(p, a));
    ptrdiff_t found = rx_dfa_scan(a->exists, t, len, from, last);
    if (found != RX_GAVE_UP) return found;
    a->exists_failed = true;
  }
  return rx_accel_search(p, text, len, from, last - from, nullptr) >= 0;
}
