// The lazy DFA: states are sets of graph steps (or groups of them ordered by where their match began), made as texts need them.
#include <algorithm>
#include <cstring>

#include "regex/accel.h"
#include "regex/code.h"

namespace {

constexpr uint32_t UNKNOWN = UINT32_MAX;   // a transition not made yet
constexpr uint32_t SLOW = 0x80000000u;     // a transition with work: the low bits index edges
constexpr uint32_t GROUP_END = UINT32_MAX; // ends each group in a grouped key
// per DFA (a pattern has two), counted on what is in use: past it the states
// are dropped and made again as the scan goes on, unless the texts scanned
// since the last time came to fewer than BYTES_PER_STATE bytes per state made:
// then states are not reused enough to pay, and the DFA gives up for good
constexpr size_t BYTES_PER_STATE = 8;
constexpr int32_t END_UNKNOWN = -2;

enum edge_kind : uint8_t {
  edge_push = 1,   // the old groups stay, the new start's group is added last
  edge_remap = 2,  // groups went: map holds the old index of each new group
  edge_match = 4,  // group `matched` reached the end of the code
  edge_idle = 8,   // to a state with nothing under way: the scan may jump ahead
  edge_dead = 16,  // to a state with nothing under way and no new starts
};

struct dfa_edge {
  uint32_t target;  // state index
  uint32_t groups;  // the target's
  uint8_t kind;
  uint32_t matched;
  uint32_t map_from, map_count;
};

struct dfa_state {
  uint32_t key_from, key_count;
  uint32_t groups;
  uint8_t prev;      // context before the position (ctx_edge when no assertion looks)
  uint8_t starting;  // a match may still begin at each position
  int32_t at_end;    // group matching at the end of the text, -1 none
  uint32_t twin;     // the same state without new starts
};

}  // namespace

size_t rx_dfa_cap = size_t{8} << 20;

struct rx_dfa {
  const rx_graph *g;
  bool grouped;
  rx_skip skip;
  bool may_skip;
  bool gave_up = false;
  unsigned classes;
  uint32_t flushes = 0;  // times the states were dropped
  // bytes scanned: by finished scans, and by the one under way up to cursor
  size_t scanned = 0, scanned_at_flush = 0, scan_from = 0, cursor = 0;
  std::vector<uint32_t> keys;
  std::vector<dfa_state> states;
  std::vector<uint32_t> trans;  // `classes` entries per state: target * classes, UNKNOWN or SLOW|edge
  std::vector<dfa_edge> edges;
  std::vector<uint32_t> maps;
  std::vector<uint32_t> table;  // open hashing of state index + 1
  uint32_t idle[4] = {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN};
  // scratch of the construction
  std::vector<uint32_t> mark, mark2;
  uint32_t gen = 0, gen2 = 0;
  std::vector<uint32_t> stack, closure, bounds, key, map;
  std::vector<size_t> starts;  // of the scan: where each group's match began
};

namespace {


// Add the byte steps reached from seeds (under the two contexts) to d.closure;
// true when the end of the code is reached.
bool close(rx_dfa &d, const uint32_t *seeds, size_t n, uint8_t prev, uint8_t next) {
  const rx_graph &g = *d.g;
  bool matched = false;
  for (size_t i = n; i-- > 0;) d.stack.push_back(seeds[i]);
  while (!d.stack.empty()) {
    uint32_t at = d.stack.back();
    d.stack.pop_back();
    if (d.mark[at] == d.gen) continue;
    d.mark[at] = d.gen;
    const rx_step &s = g.steps[at];
    switch (s.kind) {
      case step_byte: d.closure.push_back(at); break;
      case step_split: d.stack.push_back(s.alt); d.stack.push_back(s.next); break;
      case step_jump: d.stack.push_back(s.next); break;
      case step_assert: if (rx_assertion_holds(s.op, prev, next)) d.stack.push_back(s.next); break;
      case step_match: matched = true; break;
      default: break;
    }
  }
  return matched;
}

size_t memory(const rx_dfa &d) {
  return d.keys.size() * 4 + d.states.size() * sizeof(dfa_state) + d.trans.size() * 4 +
         d.edges.size() * sizeof(dfa_edge) + d.maps.size() * 4 + d.table.size() * 4;
}

// Drop every state, keeping the storage: construction starts again from the
// state the scan needs next.  The scan's group starts live outside and stay,
// as does d.key, the key being made.  A state index held across a call that
// may make a state is stale when d.flushes moved.
void flush(rx_dfa &d) {
  d.keys.clear();
  d.states.clear();
  d.trans.clear();
  d.edges.clear();
  d.maps.clear();
  d.table.clear();
  std::fill(std::begin(d.idle), std::end(d.idle), UNKNOWN);
  d.flushes++;
}

uint64_t hash_key(const uint32_t *k, size_t n, uint8_t prev, uint8_t starting) {
  uint64_t h = 0x9e3779b97f4a7c15ull ^ (prev * 2u + starting);
  for (size_t i = 0; i < n; i++) h = (h ^ k[i]) * 0x100000001b3ull;
  return h ^ (h >> 29);
}

void rehash(rx_dfa &d) {
  size_t size = d.table.empty() ? 64 : d.table.size() * 2;
  d.table.assign(size, 0);
  for (uint32_t i = 0; i < d.states.size(); i++) {
    const dfa_state &s = d.states[i];
    size_t slot = hash_key(d.keys.data() + s.key_from, s.key_count, s.prev, s.starting) & (size - 1);
    while (d.table[slot]) slot = (slot + 1) & (size - 1);
    d.table[slot] = i + 1;
  }
}

// The state of d.key with the given context and start flag, made when new
// (after dropping all states when the memory is used up); UNKNOWN when d gave up.
uint32_t state_of(rx_dfa &d, uint8_t prev, uint8_t starting) {
  const uint32_t *k = d.key.data();
  size_t n = d.key.size();
  if (d.table.size() < 2 * (d.states.size() + 1)) rehash(d);
  size_t mask = d.table.size() - 1;
  size_t slot = hash_key(k, n, prev, starting) & mask;
  for (; d.table[slot]; slot = (slot + 1) & mask) {
    const dfa_state &s = d.states[d.table[slot] - 1];
    if (s.prev == prev && s.starting == starting && s.key_count == n &&
        (n == 0 || memcmp(d.keys.data() + s.key_from, k, n * 4) == 0))
      return d.table[slot] - 1;
  }
  if (memory(d) > rx_dfa_cap || d.states.size() >= (SLOW - 1) / d.classes) {
    size_t bytes = d.scanned + (d.cursor - d.scan_from) - d.scanned_at_flush;
    if (bytes < BYTES_PER_STATE * d.states.size()) {
      d.gave_up = true;
      return UNKNOWN;
    }
    d.scanned_at_flush += bytes;
    flush(d);
    rehash(d);
    slot = hash_key(k, n, prev, starting) & (d.table.size() - 1);
  }
  dfa_state s{};
  s.key_from = static_cast<uint32_t>(d.keys.size());
  s.key_count = static_cast<uint32_t>(n);
  s.groups = d.grouped ? static_cast<uint32_t>(std::count(k, k + n, GROUP_END)) : (n ? 1 : 0);
  s.prev = prev;
  s.starting = starting;
  s.at_end = END_UNKNOWN;
  s.twin = UNKNOWN;
  d.keys.insert(d.keys.end(), k, k + n);
  uint32_t index = static_cast<uint32_t>(d.states.size());
  d.states.push_back(s);
  d.trans.resize(d.trans.size() + d.classes, UNKNOWN);
  d.table[slot] = index + 1;
  return index;
}

// The closures of state si's groups (and of a new start), in order, as
// d.closure cut by d.bounds; the index of the first group reaching the end, or -1.
int32_t close_groups(rx_dfa &d, const dfa_state &st, uint8_t next) {
  const rx_graph &g = *d.g;
  d.gen++;
  d.closure.clear();
  d.bounds.clear();
  const uint32_t *k = d.keys.data() + st.key_from;
  size_t n = st.key_count;
  if (!d.grouped) {
    d.bounds.push_back(0);
    bool m = close(d, k, n, st.prev, next);
    if (st.starting) m |= close(d, &g.entry, 1, st.prev, next);
    d.bounds.push_back(static_cast<uint32_t>(d.closure.size()));
    return m ? 0 : -1;
  }
  int32_t index = 0;
  size_t i = 0;
  while (i < n) {
    size_t j = i;
    while (k[j] != GROUP_END) j++;
    d.bounds.push_back(static_cast<uint32_t>(d.closure.size()));
    if (close(d, k + i, j - i, st.prev, next)) return index;
    index++;
    i = j + 1;
  }
  if (st.starting) {
    d.bounds.push_back(static_cast<uint32_t>(d.closure.size()));
    if (close(d, &g.entry, 1, st.prev, next)) return index;
  }
  d.bounds.push_back(static_cast<uint32_t>(d.closure.size()));
  return -1;
}

void grow_scratch(rx_dfa &d) {
  if (d.mark.size() < d.g->steps.size()) {
    d.mark.assign(d.g->steps.size(), 0);
    d.mark2.assign(d.g->steps.size(), 0);
  }
  if (d.gen > UINT32_MAX - 4 || d.gen2 > UINT32_MAX - 4) {
    std::fill(d.mark.begin(), d.mark.end(), 0);
    std::fill(d.mark2.begin(), d.mark2.end(), 0);
    d.gen = d.gen2 = 0;
  }
}

// Make the transition of state si on byte class c; its trans entry.
uint32_t make_transition(rx_dfa &d, uint32_t si, unsigned c) {
  const rx_graph &g = *d.g;
  grow_scratch(d);
  dfa_state st = d.states[si];
  unsigned char byte = g.class_byte[c];
  uint8_t next = g.has_assert ? context_of(byte) : ctx_edge;
  int32_t matched = close_groups(d, st, next);
  if (matched >= 0 && !d.grouped) {
    d.edges.push_back({0, 0, edge_match, 0, 0, 0});
    return d.trans[si * d.classes + c] = SLOW | static_cast<uint32_t>(d.edges.size() - 1);
  }
  size_t considered = matched >= 0 ? static_cast<size_t>(matched) : d.bounds.size() - 1;
  d.gen2++;
  d.key.clear();
  d.map.clear();
  for (size_t i = 0; i < considered; i++) {
    size_t begin = d.key.size();
    for (uint32_t x = d.bounds[i]; x < d.bounds[i + 1]; x++) {
      const rx_step &s = g.steps[d.closure[x]];
      if (!g.sets[s.set].has(byte) || d.mark2[s.next] == d.gen2) continue;
      d.mark2[s.next] = d.gen2;
      d.key.push_back(s.next);
    }
    if (d.key.size() == begin) continue;
    std::sort(d.key.begin() + static_cast<ptrdiff_t>(begin), d.key.end());
    if (d.grouped) d.key.push_back(GROUP_END);
    d.map.push_back(static_cast<uint32_t>(i));
  }
  uint8_t prev = g.has_assert ? context_of(byte) : ctx_edge;
  uint8_t starting = st.starting && matched < 0;
  uint32_t flushes = d.flushes;
  uint32_t target = state_of(d, prev, starting);
  if (target == UNKNOWN) return UNKNOWN;
  bool kept = flushes == d.flushes;  // else si is gone: the entry is not cached
  uint8_t kind = 0;
  if (d.grouped) {
    size_t old = st.groups;
    bool same = d.map.size() >= old;
    for (size_t i = 0; same && i < old; i++) same = d.map[i] == i;
    if (matched >= 0)
      kind = edge_match | edge_remap;
    else if (same && d.map.size() == old + 1)
      kind = edge_push;
    else if (!same || d.map.size() != old)
      kind = edge_remap;
  }
  const dfa_state &t = d.states[target];
  if (t.groups == 0) kind |= t.starting ? (d.may_skip ? edge_idle : 0) : edge_dead;
  uint32_t entry;
  if (kind == 0) {
    entry = target * d.classes;
  } else {
    uint32_t from = static_cast<uint32_t>(d.maps.size());
    if (kind & edge_remap) d.maps.insert(d.maps.end(), d.map.begin(), d.map.end());
    d.edges.push_back({target, t.groups, kind, static_cast<uint32_t>(matched), from,
                       static_cast<uint32_t>(d.maps.size() - from)});
    entry = SLOW | static_cast<uint32_t>(d.edges.size() - 1);
  }
  if (kept) d.trans[si * d.classes + c] = entry;
  return entry;
}

int32_t at_end(rx_dfa &d, uint32_t si) {
  if (d.states[si].at_end == END_UNKNOWN) {
    grow_scratch(d);
    dfa_state st = d.states[si];
    d.states[si].at_end = close_groups(d, st, ctx_edge);
  }
  return d.states[si].at_end;
}

uint32_t idle_state(rx_dfa &d, uint8_t prev) {
  if (d.idle[prev] == UNKNOWN) {
    d.key.clear();
    d.idle[prev] = state_of(d, prev, 1);
  }
  return d.idle[prev];
}

uint32_t twin_of(rx_dfa &d, uint32_t si) {
  if (d.states[si].twin == UNKNOWN) {
    const dfa_state st = d.states[si];
    d.key.assign(d.keys.begin() + st.key_from, d.keys.begin() + st.key_from + st.key_count);
    uint32_t flushes = d.flushes;
    uint32_t t = state_of(d, st.prev, 0);
    if (t != UNKNOWN && flushes == d.flushes) d.states[si].twin = t;
    return t;
  }
  return d.states[si].twin;
}

// The first position at or after pos where a match can begin, or SIZE_MAX.
size_t skip_to(const rx_skip &k, const unsigned char *t, size_t len, size_t pos) {
  if (k.literal) {
    size_t q = rx_next_literal(*k.literal, t, len, pos);
    if (q == SIZE_MAX) return SIZE_MAX;
    return q - pos > k.literal->max_offset ? q - k.literal->max_offset : pos;
  }
  const void *x = memchr(t + pos, k.only_byte, len - pos);
  if (x) return static_cast<size_t>(static_cast<const unsigned char *>(x) - t);
  return k.empty_at_end ? len : SIZE_MAX;
}

}  // namespace

rx_dfa *rx_dfa_new(const rx_graph *g, bool grouped, const rx_skip &skip) {
  auto *d = new rx_dfa;
  d->g = g;
  d->grouped = grouped;
  d->skip = skip;
  d->may_skip = skip.literal != nullptr || skip.only_byte >= 0;
  d->classes = g->class_count;
  if (grouped) d->starts.resize(g->steps.size() + 2);
  return d;
}

void rx_dfa_free(rx_dfa *d) { delete d; }

uint32_t rx_dfa_flushes(const rx_dfa *d) { return d->flushes; }

// counts the bytes a scan went through, however it ends
struct scan_tally {
  rx_dfa *d;
  const size_t &pos;
  ~scan_tally() { d->scanned += pos - d->scan_from; }
};

ptrdiff_t rx_dfa_scan(rx_dfa *d, const unsigned char *t, size_t len, size_t from,
                      size_t last_start) {
  if (d->gave_up) return RX_GAVE_UP;
  const rx_graph &g = *d->g;
  const bool grouped = d->grouped;
  const ptrdiff_t none = grouped ? -1 : 0;
  const unsigned classes = d->classes;
  const uint8_t *cls = g.byte_class;
  uint8_t prev = from == 0 || !g.has_assert ? ctx_edge : context_of(t[from - 1]);
  size_t pos = from;
  d->scan_from = d->cursor = from;
  scan_tally tally{d, pos};
  uint32_t s = idle_state(*d, prev);
  if (s == UNKNOWN) return RX_GAVE_UP;
  uint32_t at = s * classes;  // the current state's first transition
  ptrdiff_t best = -1;
  size_t groups = 0;
  size_t *starts = d->starts.data();
  bool skipping = d->may_skip;
  size_t skips = 0, skipped = 0;
  bool idle = true;
  for (;;) {
    if (idle && skipping) {
      idle = false;
      size_t to = skip_to(d->skip, t, len, pos);
      if (to == SIZE_MAX || to > last_start) return none;
      skips++;
      skipped += to - pos;
      if (skips >= 16 && skipped < 16 * skips) skipping = false;
      if (to > pos) {
        pos = to;
        d->cursor = pos;
        s = idle_state(*d, g.has_assert ? context_of(t[pos - 1]) : ctx_edge);
        if (s == UNKNOWN) return RX_GAVE_UP;
        at = s * classes;
      }
    }
    size_t limit = len;
    if (last_start < len && d->states[at / classes].starting) limit = last_start + 1;
    const uint32_t *trans = d->trans.data();
    while (pos < limit) {
      uint32_t v = trans[at + cls[t[pos]]];
      if (v & SLOW) break;
      at = v;
      pos++;
    }
    if (pos == limit) {
      s = at / classes;
      if (pos == len) {
        int32_t m = at_end(*d, s);
        if (m < 0) return grouped ? best : 0;
        if (!grouped) return 1;
        return static_cast<size_t>(m) < groups ? static_cast<ptrdiff_t>(starts[m]) : static_cast<ptrdiff_t>(len);
      }
      d->cursor = pos;
      s = twin_of(*d, s);  // past the last position a match may begin at
      if (s == UNKNOWN) return RX_GAVE_UP;
      at = s * classes;
      continue;
    }
    unsigned c = cls[t[pos]];
    uint32_t v = trans[at + c];
    if (v == UNKNOWN) {
      d->cursor = pos;
      v = make_transition(*d, at / classes, c);
      if (v == UNKNOWN) return RX_GAVE_UP;
      if (!(v & SLOW)) {
        at = v;
        pos++;
        continue;
      }
    }
    const dfa_edge &e = d->edges[v & ~SLOW];
    if (e.kind & edge_match) {
      if (!grouped) return 1;
      best = e.matched < groups ? static_cast<ptrdiff_t>(starts[e.matched]) : static_cast<ptrdiff_t>(pos);
    }
    if (e.kind & (edge_push | edge_remap)) starts[groups] = pos;
    if (e.kind & edge_remap) {
      const uint32_t *map = d->maps.data() + e.map_from;
      for (uint32_t i = 0; i < e.map_count; i++) starts[i] = starts[map[i]];
    }
    at = e.target * classes;
    groups = e.groups;
    pos++;
    if (e.kind & edge_dead) return grouped ? best : 0;
    if (e.kind & edge_idle) idle = true;
  }
}
