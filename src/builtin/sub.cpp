// match, sub and gsub: obtaining the pattern, RSTART and RLENGTH, and rewriting the target.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "main/dialect.h"
#include "builtin/builtin.h"
#include "interp/interp.h"
#include "io/fields.h"
#include "main/globals.h"
#include "regex/regex.h"
#include "value/chars.h"
#include "value/diag.h"
#include "value/text.h"
#include "value/node.h"
#include "value/value.h"

// The pattern of a regex operand for one call: a constant's own, or a dynamic
// pattern lent out of the shared cache.
struct match_pattern {
  rx_pattern *pattern;
  const char *source;  // the pattern's text
  size_t length;
  bool dynamic;
  regex_lease lease;
};

static void obtain_pattern(node *re, match_pattern &mp) {
  if (re != nullptr && re->kind == N_regex_const) {
    mp.pattern = constant_pattern(re);
    mp.source = re->regex_text;
    mp.length = strlen(re->regex_text);
    mp.dynamic = false;
    return;
  }
  lease_pattern(operand_value(re).get(), mp.lease);
  mp.pattern = mp.lease.pattern;
  mp.source = mp.lease.text;
  mp.length = mp.lease.length;
  mp.dynamic = true;
}

static void give_back(match_pattern &mp) {
  if (mp.dynamic) return_pattern(mp.lease);
  mp.dynamic = false;
}

// A next or exit in a function called by a later operand leaves the call by
// exception: a lent pattern goes back to the cache then too.
struct pattern_guard {
  match_pattern &mp;
  ~pattern_guard() { give_back(mp); }
};

// RSTART and RLENGTH are stored as numbers, dropping any string form
static void set_number_var(node *var, double x) { store_number(var->held_value, x); }

double match_builtin(node *tree) {
  operand subject = operand_value(tree->left);
  string_of(subject.get());
  if (tree->left != nullptr && tree->left->kind != N_value && !reads_only(tree->right)) subject.secure();
  const node *s = subject.get();
  match_pattern lease;
  lease.dynamic = false;
  pattern_guard keep{lease};
  obtain_pattern(tree->right, lease);
  rx_registers regs;
  ptrdiff_t at = rx_search(lease.pattern, s->string, s->string_length, 0, s->string_length, &regs);
  give_back(lease);
  double start = 0;
  double length = -1;
  if (at >= 0 && char_mode) {
    size_t before = char_count(s->string, static_cast<size_t>(regs.start[0]));
    start = static_cast<double>(before + 1);
    length = static_cast<double>(char_count(s->string + regs.start[0], static_cast<size_t>(regs.end[0] - regs.start[0])));
  } else if (at >= 0) {
    start = static_cast<double>(at + 1);
    length = static_cast<double>(regs.end[0] - regs.start[0]);
  }
  set_number_var(RSTART_var, start);
  set_number_var(RLENGTH_var, length);
  return start;
}

// the new text of a target (a text block), built once whatever the number of replacements
struct sub_buffer {
  char *data = nullptr;
  size_t used = 0;
  size_t capacity = 0;
  size_t first_capacity = 64;  // a guess at the final size

  // room for n more bytes and a NUL
  void reserve(size_t n) {
    if (capacity - used <= n) {
      size_t cap = capacity ? capacity : first_capacity;
      while (cap - used <= n) cap *= 2;
      data = data == nullptr ? text_alloc(cap, "do_sub") : text_resize(data, cap, "do_sub");
      capacity = cap;
    }
  }
  void append(const char *s, size_t n) {
    reserve(n);
    memcpy(data + used, s, n);
    used += n;
  }
};

// the replacement for one match: '&' is the matched text, backslash-'&' a literal '&'
static void put_replacement(sub_buffer &out, const char *repl, size_t rlen, bool plain,
                            const char *match, size_t mlen) {
  if (plain) {
    out.append(repl, rlen);
    return;
  }
  size_t from = 0;
  for (size_t i = 0; i < rlen; i++) {
    if (repl[i] == '&') {
      out.append(repl + from, i - from);
      out.append(match, mlen);
      from = i + 1;
    } else if (repl[i] == '\\' && i + 1 < rlen && repl[i + 1] == '&') {
      out.append(repl + from, i - from);
      out.append("&", 1);
      from = i + 2;
      i++;
    }
  }
  out.append(repl + from, rlen - from);
}

// A pattern that is nothing but plain text matches exactly that text: no byte
// in it has a meaning of its own, and case folding cannot change it.
struct byte_classes {
  // 1: a byte with a meaning in a pattern; 2: a letter
  unsigned char of[256];
  constexpr byte_classes() : of() {
    for (const char *s = "\\^$.[]|()*+?{}"; *s; s++) of[static_cast<unsigned char>(*s)] = 1;
    for (int c = 'a'; c <= 'z'; c++) of[c] = of[c - 'a' + 'A'] = 2;
  }
};
static constexpr byte_classes pattern_bytes{};

static bool plain_literal(const match_pattern &mp) {
  if (mp.length == 0) return false;
  unsigned seen = 0;
  for (size_t i = 0; i < mp.length; i++) seen |= pattern_bytes.of[static_cast<unsigned char>(mp.source[i])];
  return !(seen & 1) && !((seen & 2) && mp.pattern->fold_table != nullptr);
}

// The next occurrence of lit[0..n) in text[from..len), or null.
static const char *find_literal(const char *text, size_t len, size_t from, const char *lit, size_t n) {
  if (n == 1) return static_cast<const char *>(memchr(text + from, lit[0], len - from));
  return static_cast<const char *>(memmem(text + from, len - from, lit, n));
}

// Copy from[0..n) to to, with every byte c changed to r; returns how many were.
static size_t translate_byte(char *__restrict to, const char *__restrict from, size_t n, char c,
                             char r) {
  size_t count = 0, i = 0;
#ifdef __SSE2__
  const __m128i vc = _mm_set1_epi8(c), vr = _mm_set1_epi8(r);
  while (n - i >= 16) {
    // per-lane counts of up to 255 blocks, then summed
    __m128i lanes = _mm_setzero_si128();
    for (int k = 0; k < 255 && n - i >= 16; k++, i += 16) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
      __m128i hit = _mm_cmpeq_epi8(x, vc);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                       _mm_or_si128(_mm_and_si128(hit, vr), _mm_andnot_si128(hit, x)));
      lanes = _mm_sub_epi8(lanes, hit);
    }
    __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  if (i < n && n >= 16) {
    // the rest as the last sixteen bytes: those already done are written
    // again with the same bytes, and only the new ones counted
    size_t at = n - 16;
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + at));
    __m128i hit = _mm_cmpeq_epi8(x, vc);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + at),
                     _mm_or_si128(_mm_and_si128(hit, vr), _mm_andnot_si128(hit, x)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)) >> (i - at);
    count += static_cast<size_t>(__builtin_popcount(mask));
    i = n;
  }
#endif
  for (; i < n; i++) {
    bool hit = from[i] == c;
    count += hit;
    to[i] = hit ? r : from[i];
  }
  return count;
}

// The replacements of a pattern that is plain text lit[0..n), found with memchr
// or memmem: the same as the search loop gives, since such a match is never
// empty and nothing before it matters.  Returns the count; *pos becomes the
// offset of the rest of text still to copy.
static size_t substitute_literal(sub_buffer &out, const char *text, size_t len, const char *lit,
                                 size_t n, const char *r, size_t rlen, bool plain, bool global,
                                 size_t *pos) {
  size_t count = 0, at = 0;
  const char *hit;
  if (global && plain && n == 1 && rlen == 1) {
    // one byte for another, everywhere: a single pass, no search per match
    const char *first = static_cast<const char *>(memchr(text, lit[0], len));
    if (first == nullptr) return 0;
    size_t from = static_cast<size_t>(first - text);
    out.reserve(len);
    out.append(text, from);
    count = translate_byte(out.data + from, text + from, len - from, lit[0], r[0]);
    out.used = len;
    *pos = len;
    return count;
  }
  if (plain && rlen == n) {
    // the new text is as long as the old: a copy with the matches overwritten
    while (at + n <= len && (hit = find_literal(text, len, at, lit, n)) != nullptr) {
      if (count++ == 0) out.append(text, len);
      at = static_cast<size_t>(hit - text);
      if (n == 1)
        out.data[at] = r[0];
      else
        memcpy(out.data + at, r, n);
      at += n;
      if (!global) break;
    }
    *pos = count != 0 ? len : 0;
    return count;
  }
  while (at + n <= len && (hit = find_literal(text, len, at, lit, n)) != nullptr) {
    count++;
    size_t start = static_cast<size_t>(hit - text);
    out.append(text + at, start - at);
    put_replacement(out, r, rlen, plain, hit, n);
    at = start + n;
    if (!global) break;
  }
  *pos = at;
  return count;
}

double do_sub(node *tree) {
  bool global = tree->kind == N_gsub;
  match_pattern lease;
  lease.dynamic = false;
  pattern_guard keep{lease};
  obtain_pattern(tree->right, lease);

  node *list = tree->left;
  node *repl_expr = list != nullptr ? list->left : nullptr;
  bool explicit_target = list != nullptr && list->right != nullptr;
  node *target_expr = explicit_target ? list->right->left : nullptr;
  operand replacement = operand_value(repl_expr);
  string_of(replacement.get());
  // resolving the target must not release the replacement under us
  if (repl_expr != nullptr && repl_expr->kind != N_value &&
      (explicit_target ? !reads_only(target_expr) : !record_text_current))
    replacement.secure();
  const node *repl = replacement.get();

  // the target: the record's slot in the field table, or a holder's cell
  long field = -1;
  node **slot = nullptr;
  node *target;
  node *unassignable = nullptr;
  operand unassignable_value;  // the value of a target that is no variable, field or element
  if (!explicit_target) {
    slot = record_text_current ? &field_table[0] : field_slot(0, true);
    target = *slot;
    field = 0;
  } else {
    target = target_expr != nullptr ? get_lvalue(target_expr, true, &field) : nullptr;
    if (target == nullptr) {
      unassignable_value = operand_value(target_expr);
      target = unassignable = unassignable_value.get();
    }
  }
  string_of(target);

  const char *text = target->string;
  size_t len = target->string_length;
  rx_pattern *p = lease.pattern;
  char *scratch = nullptr;
  bool plain = memchr(repl->string, '&', repl->string_length) == nullptr;
  sub_buffer out;
  out.first_capacity = len + repl->string_length + 16;
  // a target shared or not ours to change gets a private value; for $0 that
  // is the node (and buffer) the record before last had, when it is free
  bool private_copy = (target->flags & F_PERMANENT) || !has_own_text(target) ||
                      text_shared(target->string);
  node *spare = private_copy && slot != nullptr ? take_spare_record() : nullptr;
  if (spare != nullptr) {
    out.data = spare->string;
    out.capacity = text_room(out.data);
    spare->string = nullptr;
  }
  size_t count = 0;
  size_t pos = 0;
  size_t prev_end = SIZE_MAX;  // where the last match ended
  rx_registers regs;
  rx_text_memo memo;
  bool literal = plain_literal(lease);
  if (literal)
    count = substitute_literal(out, text, len, lease.source, lease.length, repl->string,
                               repl->string_length, plain, global, &pos);
  // The search resumes in the new text just after the inserted replacement.  The
  // rest of that text is the old text after the match, so the old text is searched
  // instead; only a pattern that looks at the byte before a position (anchors,
  // word boundaries) needs that byte taken from the new text.
  bool looks_back = !literal && rx_looks_back(p);
  while (!literal && pos <= len) {
    ptrdiff_t at;
    size_t base;
    if (!looks_back || pos == 0) {
      base = 0;
      at = rx_search(p, text, len, pos, len - pos, &regs, &memo);
    } else if (out.used == 0) {
      // nothing stands before the offset in the new text: it starts here
      base = pos;
      at = rx_search(p, text + pos, len - pos, 0, len - pos, &regs);
    } else {
      if (scratch == nullptr) {
        scratch = static_cast<char *>(alloc_or_die(len + 1, "do_sub"));
        memcpy(scratch, text, len + 1);
      }
      scratch[pos - 1] = out.data[out.used - 1];
      base = pos - 1;
      at = rx_search(p, scratch + base, len - base, 1, len - pos, &regs);
    }
    if (at < 0) break;
    size_t match_start = base + static_cast<size_t>(at);
    size_t match_end = base + static_cast<size_t>(regs.end[0]);
    if (match_end == match_start) {
      // an empty match is replaced unless it touches the match before; either
      // way the search goes on one character further, past a copy of it
      bool replace = match_start != prev_end;
      if (replace) {
        count++;
        out.append(text + pos, match_start - pos);
        put_replacement(out, repl->string, repl->string_length, plain, text + match_start, 0);
        pos = match_start;
      }
      if (match_start < len) out.append(text + pos, match_start + 1 - pos);
      pos = match_start + 1;
      if (replace && !global) break;
      continue;
    }
    count++;
    out.append(text + pos, match_start - pos);
    put_replacement(out, repl->string, repl->string_length, plain, text + match_start,
                    match_end - match_start);
    pos = prev_end = match_end;
    if (!global || pos >= len) break;
  }
  free(scratch);

  if (count != 0) {
    if (pos < len) out.append(text + pos, len - pos);
    out.append("", 1);
    out.used--;
    if (unassignable != nullptr) {
      text_drop(out.data);  // nowhere to store the result: only the count tells
    } else if (slot == nullptr) {
      // a cell: its text (shared or not) gives way to the new one
      if (target->flags & F_STRING) text_drop(target->string);
      target->string = text_rewritten(out.data);
      target->string_length = out.used;
      target->flags = F_OWNED | F_STRING;
    } else if (private_copy) {
      node *copy = spare != nullptr ? spare : newnode(N_value);
      copy->string = text_rewritten(out.data);
      copy->string_length = out.used;
      copy->number = 0;
      copy->flags = F_OWNED | F_STRING;
      *slot = copy;
      drop_ref(target);
      target = copy;
    } else {
      text_drop(target->string);
      target->string = text_rewritten(out.data);
      target->string_length = out.used;
      target->flags = static_cast<uint8_t>((target->flags | F_STRING) & ~(F_NUMBER | F_CLASS));
    }
    if (unassignable == nullptr && field == 0) install_record(target->string, target->string_length);
  } else if (spare != nullptr) {
    spare->string = out.data;
    give_back_spare_record(spare);
  }
  give_back(lease);
  return static_cast<double>(count);
}
