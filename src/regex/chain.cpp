// The chain matcher: code that is a row of one-byte items and assertions, each item once, optional or repeated, run without the byte code.
#include <cstring>

#include "regex/accel.h"
#include "regex/code.h"

namespace {

// The length of the consuming instruction at insn (one byte of text), or 0.
size_t consumer_length(const unsigned char *insn, size_t left) {
  switch (insn[0]) {
    case op_literal:
      return left >= 3 && insn[1] == 1 ? 3 : 0;
    case op_set:
    case op_not_set:
      return left >= 2 && insn[1] <= 32 && left >= 2u + insn[1] ? 2u + insn[1] : 0;
    case op_any:
    case op_word_char:
    case op_not_word_char:
      return 1;
    default:
      return 0;
  }
}

bool is_assertion(unsigned char op) {
  switch (op) {
    case op_line_start:
    case op_line_end:
    case op_text_start:
    case op_text_end:
    case op_word_start:
    case op_word_end:
    case op_word_boundary:
    case op_not_word_boundary:
      return true;
    default:
      return false;
  }
}

// The text bytes the consuming instruction at insn takes, translated as the
// matcher does; the item starts out taking none.
void fill_accept(rx_chain_item &it, const unsigned char *insn, const unsigned char *fold) {
  bool *a = it.accept;
  switch (insn[0]) {
    case op_literal:
      if (fold == nullptr) {
        a[insn[2]] = true;
      } else {
        for (unsigned c = 0; c < 256; c++) a[c] = fold[c] == insn[2];
      }
      break;
    case op_set:
    case op_not_set: {
      bool in = insn[0] == op_set;
      if (fold == nullptr) {
        for (unsigned c = 0; c < 256; c++) a[c] = set_has(insn, c) == in;
      } else {
        for (unsigned c = 0; c < 256; c++) a[c] = set_has(insn, fold[c]) == in;
      }
      break;
    }
    case op_any:
      for (unsigned c = 0; c < 256; c++) a[c] = (fold ? fold[c] : c) != '\n';
      break;
    case op_word_char:
    case op_not_word_char: {
      bool in = insn[0] == op_word_char;
      for (unsigned c = 0; c < 256; c++) a[c] = (word_table.is_word[c] != 0) == in;
      break;
    }
    default:
      break;
  }
}

// The end of a loop: the jump back to the loop's op_push_alt at head, in any
// of the forms the matcher rewrites it to.
bool loops_back(const unsigned char *insn, size_t left, size_t at, size_t head) {
  if (left < 3) return false;
  if (insn[0] != op_loop_jump && insn[0] != op_jump && insn[0] != op_pop_jump) return false;
  return static_cast<ptrdiff_t>(at + 3) + jump_offset(insn) == static_cast<ptrdiff_t>(head);
}

size_t jump_target(const unsigned char *code, size_t at) {
  return static_cast<size_t>(static_cast<ptrdiff_t>(at + 3) + jump_offset(code + at));
}

// The most items of a chain: each has a table of its own, and a longer row
// costs more at each place tried than the DFA does.
constexpr size_t CHAIN_ITEMS_MAX = 256;

// Where each item's bytes come from: a byte of a literal, or else an instruction.
constexpr uint32_t LITERAL_BYTE = 0x80000000u;

bool parse(const rx_pattern *p, std::vector<rx_chain_item> &items, std::vector<uint32_t> &from) {
  const unsigned char *code = p->code;
  const size_t used = p->code_used;
  rx_chain_item it{};
  for (size_t at = 0; at < used;) {
    if (items.size() > CHAIN_ITEMS_MAX) return false;
    const unsigned char *insn = code + at;
    size_t left = used - at;
    unsigned char op = insn[0];
    if (op == 15 || op == 16 || op == 17) {
      at++;
      continue;
    }
    it = rx_chain_item{};
    if (is_assertion(op)) {
      it.kind = chain_assert;
      it.assert_op = op;
      items.push_back(it);
      at++;
      continue;
    }
    if (op == op_literal) {
      if (left < 2 || insn[1] == 0 || left < 2u + insn[1]) return false;
      for (size_t k = 0; k < insn[1]; k++) {
        it = rx_chain_item{};
        from.push_back(LITERAL_BYTE | insn[2 + k]);
        it.min = it.max = 1;
        items.push_back(it);
      }
      at += 2 + insn[1];
      continue;
    }
    if (size_t n = consumer_length(insn, left)) {
      from.push_back(static_cast<uint32_t>(at));
      it.min = it.max = 1;
      items.push_back(it);
      at += n;
      continue;
    }
    // X+: a dormant point, then X* entered at its body
    bool plus = false;
    if (op == op_push_dummy) {
      if (left < 6 || jump_offset(insn) != 3 || insn[3] != op_push_alt) return false;
      plus = true;
      at += 3;
      insn += 3;
      left -= 3;
    }
    if (insn[0] != op_push_alt || left < 3) return false;
    size_t body = at + 3;
    size_t n = consumer_length(code + body, used - body);
    if (n == 0) return false;
    size_t after = body + n;
    size_t exit = jump_target(code, at);
    if (loops_back(code + after, used - after, after, at) && exit == after + 3) {
      // X*, or X+ with the dormant point
      from.push_back(static_cast<uint32_t>(body));
      it.kind = chain_counted;
      it.min = plus ? 1 : 0;
      it.max = CHAIN_MANY;
      items.push_back(it);
      at = exit;
      continue;
    }
    if (plus) return false;
    // X? or the optional copies of an interval, each pushing the same exit
    size_t count = 0;
    size_t q = at;
    while (q < exit) {
      if (code[q] != op_push_alt || jump_target(code, q) != exit || q + 3 + n > exit ||
          memcmp(code + q + 3, code + body, n) != 0)
        return false;
      q += 3 + n;
      count++;
    }
    if (q != exit) return false;
    from.push_back(static_cast<uint32_t>(body));
    it.kind = chain_counted;
    it.min = 0;
    it.max = static_cast<uint16_t>(count);
    items.push_back(it);
    at = exit;
  }
  return true;
}

bool holds(uint8_t op, const unsigned char *t, size_t len, size_t pos) {
  switch (op) {
    case op_line_start: return pos == 0 || t[pos - 1] == '\n';
    case op_line_end: return pos == len || t[pos] == '\n';
    case op_text_start: return pos == 0;
    case op_text_end: return pos == len;
    case op_word_start:
      return pos != len && word_table.is_word[t[pos]] && (pos == 0 || !word_table.is_word[t[pos - 1]]);
    case op_word_end:
      return pos != 0 && word_table.is_word[t[pos - 1]] && (pos == len || !word_table.is_word[t[pos]]);
    case op_word_boundary:
      return pos == 0 || pos == len || word_table.is_word[t[pos - 1]] != word_table.is_word[t[pos]];
    case op_not_word_boundary:
      return pos != 0 && pos != len && word_table.is_word[t[pos - 1]] == word_table.is_word[t[pos]];
    default: return false;
  }
}

// The end of the match of items[i..] at pos, or -1; longer counts are tried
// first, as the backtracker does, so the first end found is its end.
ptrdiff_t run(const rx_chain &ch, size_t i, const unsigned char *t, size_t len, size_t pos) {
  const size_t n = ch.items.size();
  for (; i < n; i++) {
    const rx_chain_item &it = ch.items[i];
    if (it.kind == chain_once) {
      if (pos == len || !it.accept[t[pos]]) return -1;
      pos++;
      continue;
    }
    if (it.kind == chain_assert) {
      if (!holds(it.assert_op, t, len, pos)) return -1;
      continue;
    }
    size_t room = len - pos;
    if (it.max != CHAIN_MANY && room > it.max) room = it.max;
    size_t k = 0;
    while (k < room && it.accept[t[pos + k]]) k++;
    if (k < it.min) return -1;
    if (it.kind == chain_longest) {
      pos += k;
      continue;
    }
    for (size_t c = k;; c--) {
      ptrdiff_t e = run(ch, i + 1, t, len, pos + c);
      if (e >= 0) return e;
      if (c == it.min) return -1;
    }
  }
  return static_cast<ptrdiff_t>(pos);
}

// run for a chain of single bytes and assertions only.
ptrdiff_t run_fixed(const rx_chain &ch, const unsigned char *t, size_t len, size_t pos) {
  for (const rx_chain_item &it : ch.items) {
    if (it.kind == chain_once) {
      if (pos == len || !it.accept[t[pos]]) return -1;
      pos++;
    } else if (!holds(it.assert_op, t, len, pos)) {
      return -1;
    }
  }
  return static_cast<ptrdiff_t>(pos);
}

// The leftmost start in from..last of a match (its end in *end), or -1; *resume
// becomes the first start not yet ruled out.
ptrdiff_t scan(const rx_chain &ch, const unsigned char *t, size_t len, size_t from, size_t last,
               ptrdiff_t *end, size_t *resume) {
  size_t pos = from;
  const size_t stop = last < len ? last + 1 : len;  // candidates for a non-empty match
  while (pos <= last) {
    if (!ch.anywhere) {
      if (pos >= stop) break;
      if (ch.only_byte >= 0) {
        const void *hit = memchr(t + pos, ch.only_byte, stop - pos);
        pos = hit ? static_cast<size_t>(static_cast<const unsigned char *>(hit) - t) : stop;
      } else {
        while (pos < stop && !ch.first[t[pos]]) pos++;
      }
      if (pos == stop) break;
    }
    ptrdiff_t e = run(ch, 0, t, len, pos);
    if (e >= 0) {
      *end = e;
      *resume = pos;
      return static_cast<ptrdiff_t>(pos);
    }
    if (ch.skip_run) {
      // every later start inside this run tries a part of what this one tried
      const rx_chain_item &first = ch.items[0];
      while (pos < len && first.accept[t[pos]]) pos++;
    }
    pos++;
  }
  *resume = pos;
  return -1;
}

constexpr rx_registers no_groups = [] {
  rx_registers r{};
  for (int k = 0; k < 10; k++) r.start[k] = r.end[k] = -1;
  return r;
}();

void set_bounds(rx_registers *regs, ptrdiff_t at, ptrdiff_t end) {
  *regs = no_groups;
  regs->start[0] = at;
  regs->end[0] = end;
}

// eight bools of a table as one word (each 0 or 1)
uint64_t word_at(const bool *table, size_t at) {
  uint64_t x;
  memcpy(&x, table + at, 8);
  return x;
}

// The only byte whose entry in table is want, or -1.
int only_one(const bool *table, bool want) {
  int found = -1, count = 0;
  for (size_t w = 0; w < 256; w += 8) {
    uint64_t x = word_at(table, w);
    if (!want) x ^= 0x0101010101010101u;
    if (x == 0) continue;
    count += __builtin_popcountll(x);
    found = static_cast<int>(w) + __builtin_ctzll(x) / 8;
  }
  return count == 1 ? found : -1;
}

}  // namespace

bool rx_build_chain(const rx_pattern *p, rx_chain &ch) {
  ch = rx_chain{};
  ch.items.reserve(p->code_used < CHAIN_ITEMS_MAX ? p->code_used : CHAIN_ITEMS_MAX);
  std::vector<uint32_t> from;  // one per consuming item
  if (p->code_used == 0 || !parse(p, ch.items, from) || ch.items.empty() ||
      ch.items.size() > CHAIN_ITEMS_MAX)
    return false;
  size_t k = 0;
  for (rx_chain_item &it : ch.items) {
    if (it.kind == chain_assert) continue;
    uint32_t f = from[k++];
    if (f & LITERAL_BYTE) {
      const unsigned char one[3] = {op_literal, 1, static_cast<unsigned char>(f)};
      fill_accept(it, one, p->fold_table);
    } else {
      fill_accept(it, p->code + f, p->fold_table);
    }
  }
  const size_t n = ch.items.size();
  // Backwards: what the rest after each item can begin with, whether it can be
  // empty, and whether it holds an assertion.
  bool rest_first[256] = {};
  bool rest_empty = true, rest_asserts = false, rest_line_end = false, rest_text_end = false;
  for (size_t i = n; i-- > 0;) {
    rx_chain_item &it = ch.items[i];
    if (it.kind == chain_assert) {
      rest_asserts = true;
      rest_line_end |= it.assert_op == op_line_end;
      rest_text_end |= it.assert_op == op_text_end;
      continue;
    }
    if (it.kind == chain_counted) {
      // a shorter count leaves the rest to begin at a byte of this item: when
      // the rest cannot begin with one, it can only match empty there, and
      // then it matches at the longest count too unless it asserts something;
      // an end of the text, or of a line where the item takes no newline,
      // never holds before such a byte
      bool overlap = false;
      for (size_t w = 0; w < 256; w += 8) overlap |= (word_at(it.accept, w) & word_at(rest_first, w)) != 0;
      bool no_end_before = rest_text_end || (rest_line_end && !it.accept[static_cast<unsigned char>('\n')]);
      if (!overlap && (!rest_empty || !rest_asserts || no_end_before)) it.kind = chain_longest;
    }
    if (it.min > 0) {
      memcpy(rest_first, it.accept, sizeof rest_first);
      rest_empty = false;
    } else {
      for (size_t w = 0; w < 256; w += 8) {
        uint64_t x = word_at(rest_first, w) | word_at(it.accept, w);
        memcpy(rest_first + w, &x, 8);
      }
    }
  }
  memcpy(ch.first, rest_first, sizeof ch.first);
  ch.anywhere = rest_empty;
  ch.only_byte = only_one(ch.first, true);
  const rx_chain_item &first = ch.items[0];
  ch.skip_run = first.kind != chain_assert && first.max == CHAIN_MANY;
  ch.fixed = true;
  for (const rx_chain_item &it : ch.items) ch.fixed &= it.kind == chain_once || it.kind == chain_assert;
  ch.single_run = n == 1 && first.kind == chain_longest && first.min == 1 && first.max == CHAIN_MANY;
  ch.text_start = first.kind == chain_assert && first.assert_op == op_text_start;
  ch.reject_byte = ch.single_run ? only_one(first.accept, false) : -1;
  return true;
}

namespace {

[[gnu::always_inline]] inline ptrdiff_t find_rows(const rx_chain &ch, const rx_literal *lit,
                                                  const char *text, size_t len, size_t start,
                                                  size_t range, rx_registers *regs) {
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  size_t last = start + range, pos = start;
  ptrdiff_t at = -1, end = -1;
  size_t resume;
  if (lit == nullptr) {
    at = scan(ch, t, len, start, last, &end, &resume);
  } else if (lit->max_offset == SIZE_MAX) {
    // the literal only tells when there is no match
    if (rx_next_literal(*lit, t, len, start) != SIZE_MAX) at = scan(ch, t, len, start, last, &end, &resume);
  } else if (ch.fixed) {
    // the literal stands at the same offset in every match: one start per occurrence
    const size_t off = lit->max_offset;
    while (pos <= last) {
      size_t q = rx_next_literal(*lit, t, len, pos + off);
      if (q == SIZE_MAX || q - off > last) break;
      ptrdiff_t e = run_fixed(ch, t, len, q - off);
      if (e >= 0) {
        at = static_cast<ptrdiff_t>(q - off);
        end = e;
        break;
      }
      pos = q - off + 1;
    }
  } else {
    // a match starting at x holds an occurrence at or after x, at most max_offset after it
    while (pos <= last) {
      size_t q = rx_next_literal(*lit, t, len, pos);
      if (q == SIZE_MAX) break;
      size_t lo = q - pos > lit->max_offset ? q - lit->max_offset : pos;
      if (lo > last) break;
      size_t hi = q < last ? q : last;
      at = scan(ch, t, len, lo, hi, &end, &resume);
      if (at >= 0) break;
      pos = resume > hi + 1 ? resume : hi + 1;
    }
  }
  if (at < 0) return -1;
  if (regs) set_bounds(regs, at, end);
  return at;
}

[[gnu::noinline]] ptrdiff_t find_general(const rx_accel &a, const char *text, size_t len,
                                         size_t start, size_t range, rx_registers *regs) {
  if (a.chain.text_start) {  // only position 0 can match
    if (start > 0) return -1;
    range = 0;
  }
  return find_rows(a.chain, a.literal.bytes.empty() ? nullptr : &a.literal, text, len, start, range,
                   regs);
}

}  // namespace

ptrdiff_t rx_chain_search(const rx_chain &ch, const rx_literal *lit, const char *text, size_t len,
                          size_t start, size_t range, rx_registers *regs) {
  return find_rows(ch, lit, text, len, start, range, regs);
}

ptrdiff_t rx_chain_find(const rx_accel &a, const char *text, size_t len, size_t start, size_t range,
                        rx_registers *regs) {
  if (start > len) return -1;
  if (range > len - start) range = len - start;
  const rx_chain &ch = a.chain;
  if (ch.single_run) {
    // the first byte of the set, and all that follow it
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    const bool *accept = ch.items[0].accept;
    const size_t stop = start + range < len ? start + range + 1 : len;
    size_t pos = start;
    if (ch.only_byte >= 0) {
      const void *hit = memchr(t + pos, ch.only_byte, stop - pos);
      if (hit == nullptr) return -1;
      pos = static_cast<size_t>(static_cast<const unsigned char *>(hit) - t);
    } else {
      while (pos < stop && !accept[t[pos]]) pos++;
      if (pos == stop) return -1;
    }
    size_t e = pos + 1;
    if (ch.reject_byte >= 0) {
      const void *hit = memchr(t + e, ch.reject_byte, len - e);
      e = hit ? static_cast<size_t>(static_cast<const unsigned char *>(hit) - t) : len;
    } else {
      while (e < len && accept[t[e]]) e++;
    }
    if (regs) set_bounds(regs, static_cast<ptrdiff_t>(pos), static_cast<ptrdiff_t>(e));
    return static_cast<ptrdiff_t>(pos);
  }
  return find_general(a, text, len, start, range, regs);
}
