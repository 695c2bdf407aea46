// Patterns for one match: constants refolded when IGNORECASE changes, dynamic
// patterns lent out of a small cache keyed by their text and folding.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "main/dialect.h"
#include "main/globals.h"
#include "regex/accel.h"
#include "regex/ere.h"
#include "regex/regex.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

// an empty pattern for the compiler: a small code buffer, a fastmap, and the
// case-folding table when fold is set
static rx_pattern *empty_pattern(bool fold) {
  auto *p = static_cast<rx_pattern *>(alloc_or_die(sizeof(rx_pattern), "make_regexp"));
  // The zero fill leaves ere and accel null and fastmap_valid unset, so rx_free can take a
  // half-built pattern and the searches know to fill the map first.
  memset(p, 0, sizeof *p);
  p->code = static_cast<unsigned char *>(alloc_or_die(8, "make_regexp"));
  p->code_size = 8;
  p->fastmap = static_cast<char *>(alloc_or_die(256, "make_regexp"));
  // The table is shared, which is why rx_release leaves it alone.
  p->fold_table = fold ? case_fold_table : nullptr;
  return p;
}

// The caller owns the result and gives it to rx_free. On failure the result is null and *error is
// set; on success *error is left untouched.
rx_pattern *rx_make(const char *text, size_t len, bool fold, const char **error) {
  rx_pattern *p = empty_pattern(fold);
  const char *err = nullptr;
  if (rules.ere_regex) {
    p->ere = ere_compile(text, len, fold, err);
    // Without this text, a null ere would pass for a pattern of byte code.
    if (p->ere == nullptr && err == nullptr) err = "Invalid regular expression";
  } else {
    err = rx_compile(text, len, p);
  }
  if (err != nullptr) {
    rx_free(p);
    *error = err;
    return nullptr;
  }
  return p;
}

// Frees what the pattern holds but not the struct itself. The pointers are cleared so that a later
// rx_free does not free them again.
void rx_release(rx_pattern *p) {
  free(p->code);
  free(p->fastmap);
  ere_free(p->ere);
  rx_accel_free(p->accel);
  p->code = nullptr;
  p->fastmap = nullptr;
  p->accel = nullptr;
  p->ere = nullptr;
}

void rx_free(rx_pattern *p) {
  if (p == nullptr) return;
  rx_release(p);
  free(p);
}

rx_pattern *constant_pattern(node *re) {
  if (!rules.ignorecase) return re->pattern;
  uint32_t fold = regex_fold_wanted() ? 1 : 0;
  // fold_state records the folding of the present pattern, so recompiling happens on a change and
  // not on each call. A pointer obtained earlier is dead after such a change.
  if (fold != re->fold_state) {
    rx_pattern *old = re->pattern;
    re->pattern = regex_from_text(re->regex_text, strlen(re->regex_text), fold != 0);
    re->fold_state = fold;
    rx_free(old);
  }
  return re->pattern;
}

// A null pattern marks a free slot. A filled slot owns both text and pattern.
struct cached_regex {
  char *text;
  size_t length;
  bool fold;
  rx_pattern *pattern;
};

// a pattern held in a variable is compiled once, not once per record
constexpr int REGEX_CACHE_SIZE = 16;
static cached_regex regex_cache[REGEX_CACHE_SIZE];
static int regex_cache_next = 0;

// A hit takes the entry out of the cache, so eviction cannot free a pattern in use, and a nested
// request for the same text compiles its own copy. The lease owns text and pattern until
// return_pattern takes them back.
void lease_pattern(node *value, regex_lease &lease) {
  bool fold = regex_fold_wanted();
  // Has to come first, since the string and its length are read below.
  string_of(value);
  lease.fold = fold;
  lease.length = value->string_length;
  for (cached_regex &c : regex_cache) {
    if (c.pattern != nullptr && c.fold == fold && c.length == value->string_length &&
        memcmp(c.text, value->string, c.length) == 0) {
      lease.pattern = c.pattern;
      lease.text = c.text;
      c.pattern = nullptr;
      c.text = nullptr;
      return;
    }
  }
  lease.text = static_cast<char *>(alloc_or_die(value->string_length + 1, "make_regexp"));
  memcpy(lease.text, value->string, value->string_length + 1);
  lease.pattern = make_regexp(value, fold);
}

void return_pattern(regex_lease &lease) {
  cached_regex *slot = nullptr;
  for (cached_regex &c : regex_cache) {
    if (c.pattern == nullptr) {
      slot = &c;
      break;
    }
  }
  // With no free slot, entries are evicted in turn: after slot 15 comes slot 0.
  if (slot == nullptr) {
    slot = &regex_cache[regex_cache_next];
    regex_cache_next = (regex_cache_next + 1) % REGEX_CACHE_SIZE;
    rx_free(slot->pattern);
    free(slot->text);
  }
  *slot = {lease.text, lease.length, lease.fold, lease.pattern};
  lease.pattern = nullptr;
  lease.text = nullptr;
}
