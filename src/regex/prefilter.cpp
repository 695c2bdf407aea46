// The required literal: the longest run of bytes on every path through the code, and its search in a text.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "regex/accel.h"

namespace {

// Marks a step the entry does not reach, or one whose dominator is still unknown.
constexpr uint32_t NONE = UINT32_MAX;

// Fills as many places of out as the returned count says; the rest stay unset and must not be
// read.
int successors(const rx_step &s, uint32_t out[2]) {
  switch (s.kind) {
    case step_match:
      return 0;
    case step_split:
      out[0] = s.next;
      out[1] = s.alt;
      return 2;
    default:
      out[0] = s.next;
      return 1;
  }
}

// Immediate dominators of the steps reachable from the entry (NONE elsewhere),
// with the reverse postorder number of each step.
void dominators(const rx_graph &g, std::vector<uint32_t> &idom, std::vector<uint32_t> &order) {
  // A step dominates another when every path from the entry to the second passes the first. The
  // steps are numbered by a depth-first walk, and the dominators are then improved in repeated
  // passes until one changes nothing.
  size_t n = g.steps.size();
  std::vector<uint32_t> post;
  post.reserve(n);
  std::vector<uint8_t> state(n, 0);
  std::vector<std::pair<uint32_t, int>> stack;
  stack.push_back({g.entry, 0});
  state[g.entry] = 1;
  while (!stack.empty()) {
    // These are references into the vector, so they must not be used after push_back or pop_back.
    // That is why k advances and the target is copied before the push.
    auto &[at, k] = stack.back();
    uint32_t out[2];
    int m = successors(g.steps[at], out);
    if (k < m) {
      uint32_t to = out[k++];
      if (!state[to]) {
        state[to] = 1;
        stack.push_back({to, 0});
      }
    } else {
      post.push_back(at);
      stack.pop_back();
    }
  }
  order.assign(n, NONE);
  // In this order a dominator has a smaller number than the steps it dominates, which meet relies
  // on.
  std::vector<uint32_t> rpo(post.rbegin(), post.rend());
  for (size_t i = 0; i < rpo.size(); i++) order[rpo[i]] = static_cast<uint32_t>(i);
  std::vector<std::vector<uint32_t>> preds(n);
  for (uint32_t at : rpo) {
    uint32_t out[2];
    int m = successors(g.steps[at], out);
    for (int k = 0; k < m; k++) preds[out[k]].push_back(at);
  }
  idom.assign(n, NONE);
  // The entry is its own dominator, which gives each climb in meet a place to end.
  idom[g.entry] = g.entry;
  // Finds the nearest common dominator: whichever step has the larger number climbs until both are
  // the same. If entry 0 splits to 1 and 2, which join again, meet(1, 2) climbs from both to 0.
  auto meet = [&](uint32_t a, uint32_t b) {
    while (a != b) {
      while (order[a] > order[b]) a = idom[a];
      while (order[b] > order[a]) b = idom[b];
    }
    return a;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 1; i < rpo.size(); i++) {
      uint32_t at = rpo[i], best = NONE;
      for (uint32_t from : preds[at]) {
        // A predecessor over a loop's back edge may have no dominator yet. It is left out now and
        // counted in a later pass.
        if (idom[from] == NONE) continue;
        best = best == NONE ? from : meet(from, best);
      }
      if (best != idom[at]) {
        idom[at] = best;
        changed = true;
      }
    }
  }
}

// True when every way out of step a reaches step b without consuming anything.
bool adjacent(const rx_graph &g, uint32_t a, uint32_t b) {
  // Assertions and jumps are passed over since they consume nothing. A split gives false even if
  // its ways rejoin, which can shorten the literal but not falsify it. The count ends the walk on
  // a cycle.
  uint32_t at = g.steps[a].next;
  for (size_t n = 0; n < g.steps.size(); n++) {
    if (at == b) return true;
    const rx_step &s = g.steps[at];
    if (s.kind != step_assert && s.kind != step_jump) return false;
    at = s.next;
  }
  return false;
}

// The most bytes consumed before the first arrival at step to, or SIZE_MAX.
size_t longest_prefix(const rx_graph &g, uint32_t to) {
  // Works in three stages: collect the steps met before `to`, keep those that can lead there, then
  // take the longest path over them. SIZE_MAX stands for no usable limit.
  size_t n = g.steps.size();
  // the steps met before `to` from which `to` can be reached
  std::vector<uint8_t> seen(n, 0), reaches(n, 0);
  std::vector<uint32_t> stack{g.entry}, found;
  seen[g.entry] = 1;
  while (!stack.empty()) {
    uint32_t at = stack.back();
    stack.pop_back();
    found.push_back(at);
    // Nothing behind `to` is followed, so loops after the first arrival do not affect the result.
    if (at == to) continue;
    uint32_t out[2];
    int m = successors(g.steps[at], out);
    for (int k = 0; k < m; k++)
      if (!seen[out[k]]) seen[out[k]] = 1, stack.push_back(out[k]);
  }
  std::vector<std::vector<uint32_t>> preds(n);
  for (uint32_t at : found) {
    if (at == to) continue;
    uint32_t out[2];
    int m = successors(g.steps[at], out);
    for (int k = 0; k < m; k++) preds[out[k]].push_back(at);
  }
  stack.assign(1, to);
  reaches[to] = 1;
  while (!stack.empty()) {
    uint32_t at = stack.back();
    stack.pop_back();
    for (uint32_t from : preds[at])
      if (!reaches[from]) reaches[from] = 1, stack.push_back(from);
  }
  // longest path over that part, which must hold no cycle
  std::vector<size_t> best(n, 0);
  std::vector<uint8_t> mark(n, 0);  // 1 on the walk, 2 done
  std::vector<std::pair<uint32_t, int>> walk{{g.entry, 0}};
  mark[g.entry] = 1;
  while (!walk.empty()) {
    auto &[at, k] = walk.back();
    uint32_t out[2];
    int m = at == to ? 0 : successors(g.steps[at], out);
    if (k < m) {
      uint32_t next = out[k++];
      // A step that cannot lead to `to` is on no path of interest, so a loop among such steps does
      // no harm.
      if (!reaches[next]) continue;
      // Meeting a step that is still on the walk means a loop, which could repeat without limit
      // before `to` is reached.
      if (mark[next] == 1) return SIZE_MAX;
      if (mark[next] == 0) {
        mark[next] = 1;
        walk.push_back({next, 0});
      }
      continue;
    }
    // every successor is done: the longest from here to `to`
    size_t here = 0;
    for (int j = 0; j < m; j++)
      if (reaches[out[j]] && best[out[j]] > here) here = best[out[j]];
    const rx_step &s = g.steps[at];
    // How much a backreference consumes is known when matching, not here.
    if (at != to && s.kind == step_backref) return SIZE_MAX;
    // For the 'b' of a?bc the paths before it consume 1 byte or none, so the result is 1.
    if (at != to && s.kind == step_byte) here++;
    best[at] = here;
    mark[at] = 2;
    walk.pop_back();
  }
  return best[g.entry];
}

}  // namespace

// Takes the steps that dominate the match, since a match cannot avoid them, and looks among them
// for the longest run of directly joined literal bytes. An empty lit.bytes means that none was
// found; lit is reset first so that an early return leaves it that way.
void rx_find_literal(const rx_graph &g, const unsigned char *fold, rx_literal &lit) {
  lit = rx_literal{};
  lit.fold = fold;
  std::vector<uint32_t> idom, order;
  dominators(g, idom, order);
  if (idom[g.match] == NONE) return;
  std::vector<uint32_t> chain;  // the steps on every path, from the entry on
  // The climb goes from the match to the entry, so chain is in reverse and is read from its back
  // below.
  for (uint32_t at = g.match; at != g.entry; at = idom[at]) chain.push_back(at);
  chain.push_back(g.entry);
  std::vector<uint32_t> path;  // those that consume
  for (size_t i = chain.size(); i-- > 0;)
    if (g.steps[chain[i]].kind == step_byte || g.steps[chain[i]].kind == step_backref)
      path.push_back(chain[i]);
  size_t best_from = 0, best_len = 0;
  // For ab*cd the path is a, c, d, because b can be skipped. A split follows a, so its run has
  // length 1, and "cd" wins with 2. Of equal runs the earlier one stays.
  for (size_t i = 0; i < path.size();) {
    if (g.steps[path[i]].literal < 0) {
      i++;
      continue;
    }
    size_t j = i + 1;
    while (j < path.size() && g.steps[path[j]].literal >= 0 && adjacent(g, path[j - 1], path[j])) j++;
    if (j - i > best_len) best_from = i, best_len = j - i;
    i = j;
  }
  if (best_len == 0) return;
  for (size_t k = 0; k < best_len; k++)
    lit.bytes += static_cast<char>(g.steps[path[best_from + k]].literal);
  // The run begins at most this many bytes behind the start of a match, which limits how far back
  // from an occurrence a match can start.
  lit.max_offset = longest_prefix(g, path[best_from]);
  // Collects the text bytes that translate to b. With a table mapping 'T' to 't', 't' has two, so
  // the literal is folded. If there are more than two, or none, the pair in out cannot describe
  // them and many is set.
  auto variants = [&](unsigned char b, unsigned char out[2]) {
    out[0] = out[1] = b;
    if (fold == nullptr) return;
    int n = 0;
    for (unsigned c = 0; c < 256; c++)
      if (fold[c] == b) {
        if (n < 2) out[n] = static_cast<unsigned char>(c);
        n++;
      }
    if (n == 1) out[1] = out[0];
    if (n != 1 || out[0] != b) lit.folded = true;
    if (n > 2 || n == 0) lit.many = true;
  };
  for (size_t k = 0; k < lit.bytes.size(); k++) {
    unsigned char v[2];
    variants(static_cast<unsigned char>(lit.bytes[k]), v);
    if (k == 0) lit.first[0] = v[0], lit.first[1] = v[1];
    if (k + 1 == lit.bytes.size()) lit.last[0] = v[0], lit.last[1] = v[1];
  }
}

// Confirms a candidate by translating each text byte. lit.fold must not be null, which holds
// because variants sets folded just when a table is present; the caller must also ensure that the
// whole literal fits in the text at that place.
static bool occurs_at(const rx_literal &lit, const unsigned char *t, size_t at) {
  const auto *want = reinterpret_cast<const unsigned char *>(lit.bytes.data());
  size_t n = lit.bytes.size();
  for (size_t i = 0; i < n; i++)
    if (lit.fold[t[at + i]] != want[i]) return false;
  return true;
}

// Returns the first place at or behind from where want occurs, counted from t, or SIZE_MAX. n must
// be at least 1.
size_t rx_find_bytes(const unsigned char *t, size_t len, size_t from, const unsigned char *want,
                     size_t n) {
  if (from > len || len - from < n) return SIZE_MAX;
  // Besides being quick, this takes single bytes out of the way of the n - 2 below.
  if (n == 1) {
    const void *x = memchr(t + from, want[0], len - from);
    return x ? static_cast<size_t>(static_cast<const unsigned char *>(x) - t) : SIZE_MAX;
  }
  size_t last = len - n, at = from;
  const unsigned char f = want[0], l = want[n - 1];
#ifdef __SSE2__
  // sixteen places at a time: those whose first and last bytes fit
  const __m128i vf = _mm_set1_epi8(static_cast<char>(f)), vl = _mm_set1_epi8(static_cast<char>(l));
  // last + 1 - at is the number of places left. With 16 or more of them, the second load ends at
  // the last byte of the text at the latest.
  while (last + 1 - at >= 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at + n - 1));
    __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(x, vf), _mm_cmpeq_epi8(y, vl));
    // The lowest set bit is the leftmost place, so the first hit returned is the earliest. mask &
    // (mask - 1) clears that bit for the next turn.
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask; mask &= mask - 1) {
      size_t k = at + static_cast<unsigned>(__builtin_ctz(mask));
      // First and last byte are known to fit, so just the n - 2 between them are compared; for n =
      // 2 that is none.
      if (memcmp(t + k + 1, want + 1, n - 2) == 0) return k;
    }
    // With places 0 to 19, the blocks start at 0 and then at 4, not 16, so that 16 places remain
    // to load. After that block at + 16 equals last + 1 and the search is over.
    if (at + 16 == last + 1) return SIZE_MAX;
    at += 16;
    if (last + 1 - at < 16) at = last + 1 - 16;  // a last block overlapping the one before
  }
#endif
  // Handles texts with fewer than 16 places, and every place when SSE2 is not available.
  for (; at <= last; at++)
    if (t[at] == f && t[at + n - 1] == l && memcmp(t + at + 1, want + 1, n - 2) == 0) return at;
  return SIZE_MAX;
}

// Chooses the search by how the literal folds: unfolded bytes are compared directly, at most two
// variants per byte allow a filter on the ends, and anything else is tested place by place.
size_t rx_next_literal(const rx_literal &lit, const unsigned char *t, size_t len, size_t from) {
  size_t n = lit.bytes.size();
  if (from > len || len - from < n) return SIZE_MAX;
  const auto *want = reinterpret_cast<const unsigned char *>(lit.bytes.data());
  if (!lit.folded) return rx_find_bytes(t, len, from, want, n);
  size_t last = len - n;  // the last place an occurrence can start
  size_t at = from;
  if (lit.many) {
    for (; at <= last; at++)
      if (occurs_at(lit, t, at)) return at;
    return SIZE_MAX;
  }
  // A byte with one variant has it in both fields, so the double comparison is still right.
  const unsigned char f0 = lit.first[0], f1 = lit.first[1], l0 = lit.last[0], l1 = lit.last[1];
#ifdef __SSE2__
  // sixteen places at a time: those whose first and last bytes fit
  const __m128i vf0 = _mm_set1_epi8(static_cast<char>(f0)), vf1 = _mm_set1_epi8(static_cast<char>(f1));
  const __m128i vl0 = _mm_set1_epi8(static_cast<char>(l0)), vl1 = _mm_set1_epi8(static_cast<char>(l1));
  while (last + 1 - at >= 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at + n - 1));
    // A place stays a candidate when its first byte fits either variant of the literal's first
    // byte and its last byte likewise. The bytes between are not looked at yet, so occurs_at has
    // to decide.
    __m128i hit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, vf0), _mm_cmpeq_epi8(x, vf1)),
                                _mm_or_si128(_mm_cmpeq_epi8(y, vl0), _mm_cmpeq_epi8(y, vl1)));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask; mask &= mask - 1) {
      size_t k = at + static_cast<unsigned>(__builtin_ctz(mask));
      if (occurs_at(lit, t, k)) return k;
    }
    if (at + 16 == last + 1) return SIZE_MAX;
    at += 16;
    if (last + 1 - at < 16) at = last + 1 - 16;  // a last block overlapping the one before
  }
#endif
  // The same filter, one place at a time, for what the blocks did not cover.
  for (; at <= last; at++) {
    unsigned char a = t[at], b = t[at + n - 1];
    if ((a == f0 || a == f1) && (b == l0 || b == l1) && occurs_at(lit, t, at)) return at;
  }
  return SIZE_MAX;
}
