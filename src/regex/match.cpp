// The matcher: a backtracking run of the byte code at one position, and the search over positions.
#include <cstdlib>
#include <cstring>

#include "regex/accel.h"
#include "regex/code.h"
#include "regex/ere.h"
#include "regex/regex.h"
#include "value/diag.h"

namespace {

// A failure point: where to resume and at which text position.  A dormant
// entry (code null) is never resumed; its pos holds the code offset of the
// loop body it was pushed for.
struct failure_point {
  const unsigned char *code;
  size_t pos;
};

// Up to 80 pending points live in rx_match's own frame; the 81st moves them to the heap.
constexpr size_t LOCAL_FAILURE_POINTS = 80;

struct failure_stack {
  failure_point *entries;
  size_t top;
  size_t capacity;
};

// Doubles the room: 80, 160, 320. The first move has to copy, because the local array did not come
// from the heap; later ones can use realloc. Pointers into entries are invalid afterwards.
void grow(failure_stack &s, failure_point *local) {
  size_t capacity = s.capacity * 2;
  if (s.entries == local) {
    auto *heap =
        static_cast<failure_point *>(alloc_or_die(capacity * sizeof(failure_point), "rx_match"));
    memcpy(heap, local, s.top * sizeof(failure_point));
    s.entries = heap;
  } else {
    s.entries = static_cast<failure_point *>(
        realloc_or_die(s.entries, capacity * sizeof(failure_point), "rx_match"));
  }
  s.capacity = capacity;
}

// True when the code from body to loop_end pushes no failure point: then,
// at the loop's end, the newest failure point is the loop's own exit.
bool body_pushes_nothing(const unsigned char *body, const unsigned char *loop_end) {
  // Reads the instructions in a straight line without following jumps. A nested loop or
  // alternation shows itself by its push.
  for (const unsigned char *pc = body; pc < loop_end;) {
    switch (*pc) {
      case op_literal:
      case op_set:
      case op_not_set:
        // Lengths have to match those in measure and code_looks_back, or the walk would take
        // operand bytes for opcodes.
        pc += 2 + pc[1];
        break;
      case op_group_start:
      case op_group_end:
      case op_backref:
        pc += 2;
        break;
      case op_jump:
      case op_pop_jump:
      case op_loop_jump:
        pc += 3;
        break;
      case op_push_alt:
      case op_push_dummy:
        return false;
      default:
        pc += 1;
        break;
    }
  }
  return true;
}

// Decide, the first time a loop's end runs, whether leaving the loop after a
// pass can be final: it can when nothing behind the loop can start the way
// the loop body starts, and the pass leaves no alternative of its own above
// the loop's exit (the rewritten jump discards the newest failure point).
unsigned char loop_end_kind(const unsigned char *insn, const unsigned char *base,
                            const unsigned char *end) {
  // Group marks behind the loop consume nothing, so the loop below looks past them for the first
  // real demand on the text.
  const unsigned char *next = insn + 3;
  while (next < end && (*next == op_group_end || *next == op_group_start)) next += 2;
  // The code ends behind the loop, so leaving it is already a match and no shorter run has to be
  // kept in reserve.
  if (next >= end) return op_pop_jump;
  unsigned c;
  if (*next == op_literal)
    c = next[2];
  else if (*next == op_line_end)
    c = '\n';
  else
    return op_jump;
  // The backward jump lands on the push, which is 3 bytes long; the body's first instruction
  // follows it.
  const unsigned char *body = insn + 3 + jump_offset(insn);  // the loop's op_push_alt
  body += 3;
  if (body < base || body >= end || !body_pushes_nothing(body, insn)) return op_jump;
  // In a*b the body starts with 'a' and c is 'b', so giving back an 'a' could not help and the
  // exit may be dropped. In a*ab both are 'a': the loop may have to give one back, so op_jump
  // keeps the exits. For a set, membership of c decides in the same way.
  switch (*body) {
    case op_literal:
      return body[2] != c ? op_pop_jump : op_jump;
    case op_set:
      return set_has(body, c) ? op_jump : op_pop_jump;
    case op_not_set:
      return set_has(body, c) ? op_pop_jump : op_jump;
    default:
      return op_jump;
  }
}

// True when the loop closed by the backward jump at insn went once around
// without consuming text.  Such a pass is abandoned: going round again could
// only repeat it, and leaving the loop there is the loop's own pending exit.
bool empty_pass(const failure_stack &s, const unsigned char *insn, const unsigned char *base,
                size_t pos) {
  // The loop's op_push_alt saves this address as its way out, together with the position where the
  // pass began. The newest such entry therefore tells whether the position has moved since.
  const unsigned char *exit = insn + 3;
  size_t body = static_cast<size_t>(insn + 3 + jump_offset(insn) + 3 - base);
  // Searched from the top, because points pushed inside the body lie above the loop's own.
  for (size_t i = s.top; i-- > 0;) {
    const failure_point &f = s.entries[i];
    if (f.code == exit) return f.pos == pos;
    // op_push_dummy entered the body without passing the loop's push, so no starting position is
    // on record and the pass is let through.
    if (f.code == nullptr && f.pos == body) return false;  // the first pass of X+
  }
  return false;
}

}  // namespace

// Tries a match at pos alone and returns its length, which can be 0, or -1. regs may be null and
// is written by the byte code on success. The pattern is not const because op_loop_jump changes
// its code.
ptrdiff_t rx_match(rx_pattern *p, const char *text, size_t len, size_t pos, rx_registers *regs) {
  if (p->ere != nullptr) return ere_match(p->ere, text, len, pos, regs);
  if (pos > len) return -1;
  failure_point local[LOCAL_FAILURE_POINTS];
  failure_stack stack{local, 0, LOCAL_FAILURE_POINTS};
  ptrdiff_t group_start[10], group_end[10];
  // -1 means that the group has not been reached.
  for (int r = 0; r < 10; r++) group_start[r] = group_end[r] = -1;

  unsigned char *const base = p->code;
  const unsigned char *const end = base + p->code_used;
  const unsigned char *pc = base;
  const unsigned char *const t = reinterpret_cast<const unsigned char *>(text);
  const unsigned char *const fold = p->fold_table;
  const size_t start = pos;

  while (pc < end) {
    switch (*pc) {
      case op_literal: {
        size_t n = pc[1];
        const unsigned char *want = pc + 2;
        // pos does not pass len, so the subtraction cannot wrap. It also guards the reads that
        // follow.
        if (len - pos < n) goto fail;
        // Just the text is translated; the bytes in the code are compared as they stand.
        if (fold) {
          for (size_t k = 0; k < n; k++)
            if (fold[t[pos + k]] != want[k]) goto fail;
        } else if (memcmp(t + pos, want, n) != 0) {
          goto fail;
        }
        pos += n;
        pc += 2 + n;
        continue;
      }
      case op_line_start:
        if (pos != 0 && t[pos - 1] != '\n') goto fail;
        pc++;
        continue;
      case op_line_end:
        if (pos != len && t[pos] != '\n') goto fail;
        pc++;
        continue;
      case op_text_start:
        if (pos != 0) goto fail;
        pc++;
        continue;
      case op_text_end:
        if (pos != len) goto fail;
        pc++;
        continue;
      case op_any: {
        if (pos == len) goto fail;
        unsigned c = fold ? fold[t[pos]] : t[pos];
        if (c == '\n') goto fail;
        pos++;
        pc++;
        continue;
      }
      case op_set:
      case op_not_set: {
        if (pos == len) goto fail;
        unsigned c = fold ? fold[t[pos]] : t[pos];
        // One comparison serves both opcodes: the byte must be a member for op_set and must not be
        // one for op_not_set.
        if (set_has(pc, c) != (*pc == op_set)) goto fail;
        pos++;
        pc += 2 + pc[1];
        continue;
      }
      case op_word_char:
      case op_not_word_char:
        // The untranslated byte is looked up here, unlike in the set cases.
        if (pos == len || (word_table.is_word[t[pos]] != 0) != (*pc == op_word_char)) goto fail;
        pos++;
        pc++;
        continue;
      case op_word_start:
        // The end of the text is tested before t[pos] is read, and the start before t[pos - 1]. A
        // missing neighbour counts as no word character.
        if (pos == len || !word_table.is_word[t[pos]] ||
            (pos != 0 && word_table.is_word[t[pos - 1]]))
          goto fail;
        pc++;
        continue;
      case op_word_end:
        if (pos == 0 || !word_table.is_word[t[pos - 1]] ||
            (pos != len && word_table.is_word[t[pos]]))
          goto fail;
        pc++;
        continue;
      case op_word_boundary:
        // Both ends of the text pass as boundaries, whatever the neighbouring byte is.
        // op_not_word_boundary fails in exactly the cases where this one succeeds.
        if (pos != 0 && pos != len && word_table.is_word[t[pos - 1]] == word_table.is_word[t[pos]])
          goto fail;
        pc++;
        continue;
      case op_not_word_boundary:
        if (pos == 0 || pos == len || word_table.is_word[t[pos - 1]] != word_table.is_word[t[pos]])
          goto fail;
        pc++;
        continue;
      case op_group_start:
        group_start[pc[1]] = static_cast<ptrdiff_t>(pos);
        pc += 2;
        continue;
      case op_group_end:
        group_end[pc[1]] = static_cast<ptrdiff_t>(pos);
        pc += 2;
        continue;
      case op_backref: {
        int r = pc[1];
        pc += 2;
        // The second test also covers a group that was entered again but not yet closed: its new
        // start lies at or behind the old end.
        if (group_start[r] < 0 || group_end[r] <= group_start[r]) continue;  // empty
        size_t from = static_cast<size_t>(group_start[r]);
        size_t n = static_cast<size_t>(group_end[r]) - from;
        if (len - pos < n) goto fail;
        // Both sides come from the text, so both are translated, unlike with a literal.
        if (fold) {
          for (size_t k = 0; k < n; k++)
            if (fold[t[pos + k]] != fold[t[from + k]]) goto fail;
        } else if (memcmp(t + pos, t + from, n) != 0) {
          goto fail;
        }
        pos += n;
        continue;
      }
      case op_push_alt:
        if (stack.top == stack.capacity) grow(stack, local);
        // The code that follows is tried first and the jump target waits here with the present
        // position. This order makes a loop greedy and puts the left alternative first.
        stack.entries[stack.top++] = {pc + 3 + jump_offset(pc), pos};
        pc += 3;
        continue;
      case op_push_dummy:
        if (stack.top == stack.capacity) grow(stack, local);
        // pc moves before the entry is built, because the entry stores the offset of the body and
        // not a text position. On the first pass of X+ it stands where the loop's exit would, for
        // empty_pass to find and op_pop_jump to discard.
        pc += 3 + jump_offset(pc);
        stack.entries[stack.top++] = {nullptr, static_cast<size_t>(pc - base)};
        continue;
      case op_jump:
        // A forward jump closes no loop and skips the test.
        if (jump_offset(pc) < 0 && empty_pass(stack, pc, base, pos)) goto fail;
        pc += 3 + jump_offset(pc);
        continue;
      case op_pop_jump:
        // Tested before the pop, which could remove the very entry that empty_pass looks for.
        if (empty_pass(stack, pc, base, pos)) goto fail;
        // Drops the exit saved for this pass, so a later failure does not come back to a shorter
        // run. It also keeps the stack from growing with each pass of a simple loop.
        if (stack.top > 0) stack.top--;
        pc += 3 + jump_offset(pc);
        continue;
      // Both possible replacements have the same length and operand, so just the opcode byte
      // changes. Since pc stays put, the loop runs the new instruction next, and later matches
      // skip the decision.
      case op_loop_jump:
        // rewritten in place once; the new instruction runs now
        base[pc - base] = loop_end_kind(pc, base, end);
        continue;
      case 15:
      case 16:
      case 17:
        pc++;
        continue;
      default:
        BAIL_OUT();
    }
  // Failed tests end up here. Dormant entries on top are dropped, since they hold no place to
  // resume, and the newest real one supplies both code and position.
  fail:
    while (stack.top > 0 && stack.entries[stack.top - 1].code == nullptr) stack.top--;
    // Nothing is left to try, so the position fails. This exit and the one below both have to free
    // entries that have moved to the heap.
    if (stack.top == 0) {
      if (stack.entries != local) free(stack.entries);
      return -1;
    }
    stack.top--;
    pc = stack.entries[stack.top].code;
    pos = stack.entries[stack.top].pos;
  }

  if (stack.entries != local) free(stack.entries);
  if (regs) {
    regs->start[0] = static_cast<ptrdiff_t>(start);
    regs->end[0] = static_cast<ptrdiff_t>(pos);
    for (int r = 1; r < 10; r++) {
      // A group that was entered but not closed is reported as -1 at both ends, so callers do not
      // see a start without an end.
      bool took_part = group_end[r] >= 0;
      regs->start[r] = took_part ? group_start[r] : -1;
      regs->end[r] = took_part ? group_end[r] : -1;
    }
  }
  return static_cast<ptrdiff_t>(pos - start);
}

// A match of a pattern that is one plain literal, found with memmem.
static ptrdiff_t search_literal(rx_pattern *p, const char *text, size_t len, size_t start,
                                size_t range, rx_registers *regs) {
  // The code is the opcode, the count and the bytes, so the count is at 1 and the text starts at
  // 2.
  size_t n = p->code[1];
  // With range 10 and n 3, 13 bytes from start are needed for a match that begins at start + 10.
  // The clip below keeps the span inside the text.
  size_t span = range + n;  // the match may start as late as start + range
  if (span > len - start) span = len - start;
  size_t hit = rx_find_bytes(reinterpret_cast<const unsigned char *>(text), start + span, start,
                             p->code + 2, n);
  if (hit == SIZE_MAX) return -1;
  ptrdiff_t at = static_cast<ptrdiff_t>(hit);
  if (regs) {
    regs->start[0] = at;
    regs->end[0] = at + static_cast<ptrdiff_t>(n);
    for (int r = 1; r < 10; r++) regs->start[r] = regs->end[r] = -1;
  }
  return at;
}

// rx_search of a pattern of byte code without a chain
[[gnu::noinline]] static ptrdiff_t search_code(rx_pattern *p, const char *text, size_t len,
                                               size_t start, size_t range, rx_registers *regs) {
  // Tested before the subtraction on the next line, which would wrap otherwise.
  if (start > len) return -1;
  if (range > len - start) range = len - start;
  const char *map = p->fastmap;
  // The map is brought up to date before literal_only is consulted or a search uses it.
  if (map && !p->fastmap_valid) rx_compile_fastmap(p);
  if (p->code_used > 0 && p->code[0] == op_text_start) {
    if (start > 0 && range > 0) return -1;
    range = 0;  // only position 0 can match
  }
  if (map && p->literal_only) return search_literal(p, text, len, start, range, regs);
  // Skipped when both engines are switched off. RX_GAVE_UP means no verdict and leads to the plain
  // search, while -1 is a final no.
  if ((rx_accel_off & (RX_NO_LITERAL | RX_NO_DFA)) != (RX_NO_LITERAL | RX_NO_DFA)) {
    ptrdiff_t at = rx_accel_search(p, text, len, start, range, regs);
    if (at != RX_GAVE_UP) return at;
  }
  return rx_plain_search(p, text, len, start, range, regs);
}

// Finds the first match that starts between start and start + range, both included, and returns
// its position or -1. memo goes to the ere engine alone; the byte code ignores it.
ptrdiff_t rx_search(rx_pattern *p, const char *text, size_t len, size_t start, size_t range,
                    rx_registers *regs, rx_text_memo *memo) {
  if (p->ere != nullptr) return ere_search(p->ere, text, len, start, range, regs, memo);
  if (p->accel != nullptr && p->accel->chain_state == 2 && rx_accel_off == 0)
    return rx_chain_find(*p->accel, text, len, start, range, regs);
  return search_code(p, text, len, start, range, regs);
}

// True when the code holds an assertion that depends on what stands before the position.
// op_line_end and op_text_end look ahead and do not count, nor does a backreference, which
// compares with text of the groups.
static bool code_looks_back(const rx_pattern *p) {
  const unsigned char *code = p->code;
  for (size_t at = 0; at < p->code_used;) {
    switch (code[at]) {
      case op_literal:
      case op_set:
      case op_not_set:
        at += 2u + code[at + 1];
        break;
      case op_group_start:
      case op_group_end:
      case op_backref:
        at += 2;
        break;
      case op_jump:
      case op_push_alt:
      case op_pop_jump:
      case op_loop_jump:
      case op_push_dummy:
        at += 3;
        break;
      case op_line_start:
      case op_text_start:
      case op_word_start:
      case op_word_end:
      case op_word_boundary:
      case op_not_word_boundary:
        return true;
      default:
        at++;
        break;
    }
  }
  return false;
}

bool rx_looks_back(const rx_pattern *p) {
  if (p->ere != nullptr) return false;  // its anchors see the ends of the whole text only
  if (p->accel == nullptr) return code_looks_back(p);
  // A negative value means not yet worked out, so the code is walked once per accel.
  if (p->accel->looks_back < 0) p->accel->looks_back = code_looks_back(p);
  return p->accel->looks_back != 0;
}

// Answers whether a match exists anywhere. Without positions to report, regs stays null and
// rx_accel_test can be used in place of the full search.
bool rx_test(rx_pattern *p, const char *text, size_t len) {
  if (p->ere != nullptr) return ere_search(p->ere, text, len, 0, len, nullptr) >= 0;
  // A chain tied to the start of the text gets range 0, as no later position could match.
  if (p->accel != nullptr && p->accel->chain_state == 2 && rx_accel_off == 0)
    return rx_chain_search(p->accel->chain, p->accel->literal.bytes.empty() ? nullptr : &p->accel->literal,
                           text, len, 0, p->accel->chain.text_start ? 0 : len, nullptr) >= 0;
  const char *map = p->fastmap;
  if (map && !p->fastmap_valid) rx_compile_fastmap(p);
  if (map && p->literal_only) return search_literal(p, text, len, 0, len, nullptr) >= 0;
  if ((rx_accel_off & (RX_NO_LITERAL | RX_NO_DFA)) != (RX_NO_LITERAL | RX_NO_DFA)) {
    ptrdiff_t found = rx_accel_test(p, text, len);
    // This result is a yes or no, not a position, so it is compared with 0 and not with -1.
    if (found != RX_GAVE_UP) return found != 0;
  }
  return rx_search(p, text, len, 0, len, nullptr) >= 0;
}

ptrdiff_t rx_plain_search(rx_pattern *p, const char *text, size_t len, size_t start, size_t range,
                          rx_registers *regs) {
  // A budget of SIZE_MAX is not used up in practice, so resume can be null here.
  return rx_plain_search_for(p, text, len, start, range, regs, SIZE_MAX, nullptr, p->fastmap,
                             p->null_match, p->fastmap ? p->fastmap_byte : -1);
}

// Runs rx_match at start, start + 1 and so on up to start + range, which must not pass len. After
// budget failed tries it stores the next untried position in *resume and returns RX_BUDGET_SPENT,
// so the caller can go on from there.
ptrdiff_t rx_plain_search_for(rx_pattern *p, const char *text, size_t len, size_t start,
                              size_t range, rx_registers *regs, size_t budget, size_t *resume,
                              const char *map, int null_match, int only) {
  const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
  // A pattern known to match the empty string can succeed on any byte, so the map must not rule
  // positions out.
  bool skip = map && null_match != 1;
  size_t pos = start;
  for (;;) {
    // The byte at pos is known not to fit, so scanning starts one further on. At pos 5 with range
    // 10, bytes 6 to 14 are examined; if none fits, pos becomes 15 with range 0, and that last
    // place still gets its try.
    if (skip && pos < len && range > 0 && !map[t[pos]]) {
      size_t from = pos;
      // When a single byte can start a match, memchr replaces the walk through the map.
      if (only >= 0) {
        const void *hit = memchr(t + pos + 1, only, range - 1);
        pos = hit ? static_cast<size_t>(static_cast<const unsigned char *>(hit) - t) : from + range;
      } else {
        const unsigned char *s = t + pos + 1, *e = t + pos + range;
        while (s < e && !map[*s]) s++;
        pos = static_cast<size_t>(s - t);
      }
      range -= pos - from;
    }
    // No byte is left and the pattern needs at least one. For other values of null_match the empty
    // match is still tried.
    if (skip && pos == len && null_match == 0) return -1;
    if (rx_match(p, text, len, pos, regs) >= 0) return static_cast<ptrdiff_t>(pos);
    if (range == 0) return -1;
    range--;
    pos++;
    // Failed tries are counted, not skipped bytes. A budget of 1 allows one try.
    if (--budget == 0) {
      *resume = pos;
      return RX_BUDGET_SPENT;
    }
  }
}
