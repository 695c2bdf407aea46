// Fuzz target: the regular-expression engine alone; the accelerated search, the plain one and trying each position must agree.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "regex/accel.h"
#include "regex/regex.h"

// The bytes: a flag byte (bit 0 folds case), the pattern's length, the
// pattern, then the text.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  rx_set_syntax(99);
  return 0;
}

[[noreturn]] static void disagree(const char *what, long a, long b) {
  fprintf(stderr, "regex engine disagrees: %s (%ld against %ld)\n", what, a, b);
  abort();
}

static rx_pattern *compile(const char *pattern, size_t len, bool fold, bool with_fastmap) {
  const char *err = nullptr;
  rx_pattern *p = rx_make(pattern, len, fold, &err);
  if (p != nullptr && !with_fastmap) {  // the search then runs without one
    free(p->fastmap);
    p->fastmap = nullptr;
    p->fastmap_valid = 0;
  }
  return p;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
  if (size < 2 || size > 512) return 0;
  bool fold = data[0] & 1;
  size_t plen = data[1] % (size - 1);
  const char *pattern = reinterpret_cast<const char *>(data + 2);
  if (plen > size - 2) plen = size - 2;
  const char *text = pattern + plen;
  size_t tlen = size - 2 - plen;

  rx_pattern *fast = compile(pattern, plen, fold, true);
  rx_pattern *slow = compile(pattern, plen, fold, false);
  if ((fast == nullptr) != (slow == nullptr)) disagree("compiles", fast != nullptr, slow != nullptr);
  if (fast == nullptr) return 0;

  rx_registers regs, plain_regs;
  ptrdiff_t found = rx_search(fast, text, tlen, 0, tlen, &regs);
  ptrdiff_t plain = rx_plain_search(fast, text, tlen, 0, tlen, &plain_regs);
  ptrdiff_t first = -1, first_len = -1;
  for (size_t pos = 0; pos <= tlen; pos++) {
    ptrdiff_t m = rx_match(slow, text, tlen, pos, nullptr);
    if (m >= 0) {
      first = static_cast<ptrdiff_t>(pos);
      first_len = m;
      break;
    }
  }
  if (plain != first) disagree("first match position, plain search", plain, first);
  if (found != first) disagree("first match position, accelerated search", found, first);
  if (rx_test(fast, text, tlen) != (first >= 0)) disagree("whether it matches", first >= 0, first < 0);
  if (found >= 0) {
    if (regs.start[0] != found) disagree("match start", regs.start[0], found);
    if (regs.end[0] - regs.start[0] != first_len) disagree("match length", regs.end[0] - regs.start[0], first_len);
    for (int g = 0; g < 10; g++) {
      if (regs.start[g] != plain_regs.start[g] || regs.end[g] != plain_regs.end[g])
        disagree("group bounds against the plain search", regs.start[g], plain_regs.start[g]);
      if (regs.start[g] == -1 || regs.end[g] == -1) continue;
      if (regs.start[g] < 0 || regs.end[g] > static_cast<ptrdiff_t>(tlen))
        disagree("group bounds", regs.start[g], regs.end[g]);
    }
    // the same search again finds the same: matching leaves the code as it was
    ptrdiff_t again = rx_search(fast, text, tlen, 0, tlen, nullptr);
    if (again != found) disagree("repeated search", again, found);
    // a search starting after the match start finds what the plain search finds
    size_t from = static_cast<size_t>(found) + 1;
    if (from <= tlen) {
      ptrdiff_t next = rx_search(fast, text, tlen, from, tlen - from, nullptr);
      ptrdiff_t next_plain = rx_plain_search(fast, text, tlen, from, tlen - from, nullptr);
      if (next != next_plain) disagree("search from a later start", next, next_plain);
    }
  }
  rx_free(fast);
  rx_free(slow);
  return 0;
}
