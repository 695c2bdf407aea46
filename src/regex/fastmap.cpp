// The fastmap: the bytes a match can start with, found by a walk over the code.
#include <cstdlib>
#include <cstring>

#include "regex/code.h"
#include "regex/regex.h"
#include "value/diag.h"

namespace {

// A stack that lives in place until it outgrows its first room.
template <typename T, size_t N>
struct small_stack {
  T local[N];
  T *items = local;
  size_t count = 0, room = N;
  ~small_stack() {
    if (items != local) free(items);
  }
  void push(T v) {
    if (count == room) {
      T *bigger = static_cast<T *>(alloc_or_die(2 * room * sizeof(T), "rx_compile_fastmap"));
      memcpy(bigger, items, count * sizeof(T));
      if (items != local) free(items);
      items = bigger;
      room *= 2;
    }
    items[count++] = v;
  }
  bool empty() const { return count == 0; }
  T &back() { return items[count - 1]; }
  void pop_back() { count--; }
};

struct walker {
  rx_pattern *p;
  char *map;
  const unsigned char *fold;
  small_stack<size_t, 80> pending;  // alternatives still to walk
  unsigned char *seen;              // one byte per code byte: already walked
};

void flag(walker &w, unsigned c) { w.map[w.fold ? w.fold[c] : c] = 1; }

// Walk one path from offset at; false when the whole walk is over.
bool walk_path(walker &w, size_t at) {
  const unsigned char *code = w.p->code;
  size_t end = w.p->code_used;
  for (;;) {
    if (at >= end) {
      w.p->null_match = 1;
      return false;
    }
    // what follows an instruction already walked has been accounted for
    if (w.seen[at]) return true;
    w.seen[at] = true;
    const unsigned char *insn = code + at;
    switch (insn[0]) {
      case op_literal:
        flag(w, insn[2]);
        return true;
      case op_line_end:
        flag(w, '\n');
        if (w.p->null_match != 1) w.p->null_match = 2;
        return true;
      case op_line_start:
      case op_text_start:
      case op_text_end:
      case op_word_start:
      case op_word_end:
      case op_word_boundary:
      case op_not_word_boundary:
      case 15:
      case 16:
      case 17:
        at += 1;
        break;
      case op_group_start:
      case op_group_end:
        at += 2;
        break;
      case op_jump:
      case op_pop_jump:
      case op_loop_jump:
      case op_push_dummy: {
        w.p->null_match = 1;
        int offset = jump_offset(insn);
        size_t target = at + 3 + offset;
        if (offset <= 0 && target < end && code[target] == op_push_alt) {
          // the end of a loop body: carry on after the loop
          target = target + 3 + jump_offset(code + target);
          if (!w.pending.empty() && w.pending.back() == target) w.pending.pop_back();
        }
        at = target;
        break;
      }
      case op_push_alt:
        w.pending.push(at + 3 + jump_offset(insn));
        at += 3;
        break;
      case op_backref:
        w.p->null_match = 1;
        flag(w, '\n');
        [[fallthrough]];
      case op_any:
        for (int c = 0; c < 256; c++)
          if (c != '\n') w.map[c] = 1;
        return w.p->null_match == 0;
      case op_set:
      case op_not_set: {
        bool want = insn[0] == op_set;
        for (unsigned c = 0; c < 256; c++)
          if (set_has(insn, c) == want) flag(w, c);
        return true;
      }
      case op_word_char:
      case op_not_word_char: {
        bool want = insn[0] == op_word_char;
        for (int c = 0; c < 256; c++)
          if ((word_table.is_word[c] != 0) == want) w.map[c] = 1;
        return true;
      }
      default:
        // not produced by the compiler; nothing can be ruled out
        w.p->null_match = 1;
        return false;
    }
  }
}

}  // namespace

void rx_compile_fastmap(rx_pattern *p) {
  walker w;
  w.p = p;
  w.map = p->fastmap;
  w.fold = p->fold_table;
  unsigned char seen_local[1024];
  unsigned char *seen = p->code_used <= sizeof seen_local
                            ? seen_local
                            : static_cast<unsigned char *>(alloc_or_die(p->code_used, "rx_compile_fastmap"));
  memset(seen, 0, p->code_used);
  w.seen = seen;
  memset(p->fastmap, 0, 256);
  p->fastmap_valid = 1;
  p->null_match = 0;
  size_t at = 0;
  while (walk_path(w, at) && !w.pending.empty()) {
    at = w.pending.back();
    w.pending.pop_back();
  }
  if (seen != seen_local) free(seen);

  // index the map by the text's own bytes, so that the search need not translate
  if (p->fold_table) {
    char translated[256];
    memcpy(translated, p->fastmap, 256);
    for (int c = 0; c < 256; c++) p->fastmap[c] = translated[p->fold_table[c]];
  }
  int count = 0, only = -1;
  for (int c = 0; c < 256; c++)
    if (p->fastmap[c]) count++, only = c;
  p->fastmap_byte = static_cast<int16_t>(count == 1 ? only : -1);
  p->literal_only = p->fold_table == nullptr && p->code_used > 2 && p->code[0] == op_literal &&
                    p->code_used == 2u + p->code[1];
}
