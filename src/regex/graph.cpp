// The compiled code as a graph of one-byte steps, with the byte classes it distinguishes.
#include <cstring>
#include <string>
#include <unordered_map>

#include "regex/accel.h"
#include "regex/code.h"

namespace {

// Stands for a code offset inside an instruction and for a jump that leaves the code;
// rx_build_graph gives up on the pattern when a step would lead to one.
constexpr uint32_t NO_STEP = UINT32_MAX;

// Gives equal byte sets one shared place in g.sets, so steps can be compared by set number and
// make_classes refines once per distinct set.
struct set_table {
  rx_graph &g;
  std::unordered_map<std::string, uint32_t> index;
  uint32_t add(const rx_byte_set &s) {
    // The length is passed explicitly because the raw bitmap may hold zero bytes, which would cut
    // short a key built from a C string.
    std::string key(reinterpret_cast<const char *>(s.bits), sizeof s.bits);
    // The size is taken before push_back, so a fresh key gets exactly the place the set is about
    // to fill. A known key keeps its old number and nothing is appended.
    auto [it, fresh] = index.emplace(key, static_cast<uint32_t>(g.sets.size()));
    if (fresh) g.sets.push_back(s);
    return it->second;
  }
};

// The text bytes c whose translation satisfies want.
template <typename F>
rx_byte_set bytes_where(const unsigned char *fold, F want) {
  // Folding is worked into the set here, so a step can test the raw text byte. With a table that
  // maps 'A' to 'a', wanting 'a' yields a set with both letters.
  rx_byte_set s{};
  // Byte 97 goes to word 1 (97 >> 6), bit 33 (97 & 63).
  for (unsigned c = 0; c < 256; c++)
    if (want(fold ? fold[c] : c)) s.bits[c >> 6] |= uint64_t{1} << (c & 63);
  return s;
}

// How many steps the instruction at insn becomes, and its length in bytes.
bool measure(const unsigned char *insn, size_t left, size_t &steps, size_t &length) {
  // Operand bytes are read after left has been checked, so a truncated instruction gives false
  // instead of a read past the code. The lengths must agree with how far rx_match moves pc.
  switch (insn[0]) {
    case op_literal:
      // A literal is the opcode, a count and that many bytes: "abc" takes 5 bytes of code and
      // becomes 3 steps.
      if (left < 2 || insn[1] == 0 || left < 2u + insn[1]) return false;
      steps = insn[1];
      length = 2 + insn[1];
      return true;
    case op_set:
    case op_not_set:
      // 32 bitmap bytes cover the 256 byte values, so a longer one is refused.
      if (left < 2 || insn[1] > 32 || left < 2u + insn[1]) return false;
      steps = 1;
      length = 2 + insn[1];
      return true;
    // Group marks consume nothing and get no step. Their offset still maps to the step that
    // follows, so a jump to a mark stays valid.
    case op_group_start:
    case op_group_end:
      steps = 0;
      length = 2;
      return left >= 2;
    case op_backref:
      steps = 1;
      length = 2;
      return left >= 2;
    case op_jump:
    case op_push_alt:
    case op_pop_jump:
    case op_loop_jump:
    case op_push_dummy:
      steps = 1;
      length = 3;
      return left >= 3;
    case 15:
    case 16:
    case 17:
      steps = 0;
      length = 1;
      return true;
    case op_line_start:
    case op_line_end:
    case op_text_start:
    case op_text_end:
    case op_any:
    case op_word_char:
    case op_not_word_char:
    case op_word_start:
    case op_word_end:
    case op_word_boundary:
    case op_not_word_boundary:
      steps = 1;
      length = 1;
      return true;
    default:
      return false;
  }
}

// Follow plain jumps, so that no other step leads to one.
uint32_t settle(const rx_graph &g, uint32_t at) {
  // The bound ends the walk on a cycle of jumps. The result is then still a jump, which is how
  // rx_build_graph notices the cycle.
  for (size_t n = 0; n <= g.steps.size() && g.steps[at].kind == step_jump; n++) at = g.steps[at].next;
  return at;
}

// Starts with one class for all 256 bytes and splits it by one set after another. In the end two
// bytes share a class exactly when no set tells them apart.
void make_classes(rx_graph &g) {
  memset(g.byte_class, 0, sizeof g.byte_class);
  unsigned count = 1;
  auto refine = [&](const rx_byte_set &s) {
    // The largest key is 255 * 2 + 1 = 511.
    int16_t renumber[512];
    for (auto &r : renumber) r = -1;
    unsigned fresh = 0;
    for (unsigned c = 0; c < 256; c++) {
      // Members of class 3 get key 7 inside the set and 6 outside it, so the class splits if both
      // occur. Numbers are handed out on first sight, which keeps them dense from 0 and within a
      // byte.
      unsigned key = g.byte_class[c] * 2u + (s.has(c) ? 1 : 0);
      if (renumber[key] < 0) renumber[key] = static_cast<int16_t>(fresh++);
      g.byte_class[c] = static_cast<uint8_t>(renumber[key]);
    }
    count = fresh;
  };
  for (const rx_byte_set &s : g.sets) refine(s);
  // Assertions look at newlines and word characters, a difference that need not show in any step's
  // set, so these two splits are added.
  if (g.has_assert) {
    refine(bytes_where(nullptr, [](unsigned c) { return c == '\n'; }));
    refine(bytes_where(nullptr, [](unsigned c) { return word_table.is_word[c] != 0; }));
  }
  g.class_count = count;
  // Going downwards lets the smallest byte of each class be written last and stay as its
  // representative.
  for (int c = 255; c >= 0; c--) g.class_byte[g.byte_class[c]] = static_cast<uint8_t>(c);
}

}  // namespace

// Works in two passes: the first numbers the steps, the second fills them in. A forward jump needs
// the number of a step that is not yet filled, so the numbering has to be complete first. False
// means the code could not be turned into a graph.
bool rx_build_graph(const rx_pattern *p, rx_graph &g) {
  const unsigned char *code = p->code;
  const size_t used = p->code_used;
  const unsigned char *fold = p->fold_table;
  // the first step of each instruction, by code offset
  std::vector<uint32_t> first(used + 1, NO_STEP);
  size_t count = 0;
  for (size_t at = 0; at < used;) {
    size_t steps, length;
    if (!measure(code + at, used - at, steps, length)) return false;
    first[at] = static_cast<uint32_t>(count);
    count += steps;
    at += length;
  }
  // The end of the code maps to the match step, so falling off the end and jumping there both mean
  // success.
  first[used] = static_cast<uint32_t>(count);
  g.steps.assign(count + 1, rx_step{step_jump, 0, -1, 0, NO_STEP, NO_STEP});
  g.match = static_cast<uint32_t>(count);
  g.steps[count].kind = step_match;
  set_table sets{g, {}};

  auto target = [&](size_t at) -> uint32_t {
    // The operand counts from the end of the 3-byte instruction: at offset 10, an operand of -7
    // leads to 6. The sum is signed so that a target before the code shows as negative.
    ptrdiff_t to = static_cast<ptrdiff_t>(at) + 3 + jump_offset(code + at);
    if (to < 0 || static_cast<size_t>(to) > used) return NO_STEP;
    return first[static_cast<size_t>(to)];
  };
  for (size_t at = 0; at < used;) {
    size_t steps, length;
    measure(code + at, used - at, steps, length);
    const unsigned char *insn = code + at;
    uint32_t id = first[at];
    uint32_t after = first[at + length];
    if (after == NO_STEP) return false;
    // An instruction without steps shares its id with the step that follows, which must not be
    // written through s.
    rx_step *s = steps ? &g.steps[id] : nullptr;
    switch (insn[0]) {
      case op_literal:
        for (size_t k = 0; k < steps; k++) {
          unsigned want = insn[2 + k];
          rx_step &b = g.steps[id + k];
          b.kind = step_byte;
          b.literal = static_cast<int16_t>(want);
          // As in rx_match, the text byte is translated and the byte in the code is compared as it
          // stands.
          b.set = sets.add(bytes_where(fold, [want](unsigned c) { return c == want; }));
          // The steps of one literal lead to each other, and the last leads behind the
          // instruction.
          b.next = k + 1 < steps ? static_cast<uint32_t>(id + k + 1) : after;
        }
        break;
      case op_set:
      case op_not_set: {
        bool member = insn[0] == op_set;
        s->kind = step_byte;
        s->set = sets.add(bytes_where(fold, [&](unsigned c) { return set_has(insn, c) == member; }));
        s->next = after;
        break;
      }
      case op_any:
        s->kind = step_byte;
        s->set = sets.add(bytes_where(fold, [](unsigned c) { return c != '\n'; }));
        s->next = after;
        break;
      case op_word_char:
      case op_not_word_char: {
        bool word = insn[0] == op_word_char;
        s->kind = step_byte;
        // Word tests look at the untranslated byte, as rx_match does, hence no fold table.
        s->set = sets.add(bytes_where(nullptr, [word](unsigned c) { return (word_table.is_word[c] != 0) == word; }));
        s->next = after;
        break;
      }
      case op_backref:
        s->kind = step_backref;
        s->next = after;
        g.has_backref = true;
        break;
      case op_push_alt:
        s->kind = step_split;
        // next is the way rx_match tries first, alt the one it saves as a failure point.
        s->next = after;
        s->alt = target(at);
        if (s->alt == NO_STEP) return false;
        break;
      // These differ in how rx_match treats its failure points, not in where they lead, so one
      // kind of step serves. The graph therefore stays valid when rx_match rewrites an
      // op_loop_jump in place.
      case op_jump:
      case op_pop_jump:
      case op_loop_jump:
      case op_push_dummy:
        s->kind = step_jump;
        s->next = target(at);
        if (s->next == NO_STEP) return false;
        break;
      case op_group_start:
      case op_group_end:
      case 15:
      case 16:
      case 17:
        break;
      default:  // the assertions
        s->kind = step_assert;
        s->op = insn[0];
        s->next = after;
        g.has_assert = true;
        break;
    }
    at += length;
  }
  // Jump steps keep their slots, so the numbers in use stay valid, but the links of other steps
  // now bypass them.
  for (rx_step &s : g.steps) {
    if (s.kind == step_match || s.kind == step_jump) continue;
    s.next = settle(g, s.next);
    if (s.kind == step_split) s.alt = settle(g, s.alt);
  }
  g.entry = settle(g, first[0] == NO_STEP ? g.match : first[0]);
  for (const rx_step &s : g.steps)
    if (s.kind != step_match && s.kind != step_jump &&
        (g.steps[s.next].kind == step_jump || (s.kind == step_split && g.steps[s.alt].kind == step_jump)))
      return false;  // a cycle of plain jumps
  if (g.steps[g.entry].kind == step_jump) return false;
  make_classes(g);
  return true;
}

// prev and next classify what stands on either side of a position, with ctx_edge for the end of
// the text. The answers have to agree with the assertion cases in rx_match.
bool rx_assertion_holds(uint8_t op, uint8_t prev, uint8_t next) {
  bool pw = prev == ctx_word, nw = next == ctx_word;
  switch (op) {
    case op_line_start: return prev == ctx_edge || prev == ctx_newline;
    case op_line_end: return next == ctx_edge || next == ctx_newline;
    case op_text_start: return prev == ctx_edge;
    case op_text_end: return next == ctx_edge;
    case op_word_start: return nw && !pw;
    case op_word_end: return pw && !nw;
    // Either end of the text counts as a boundary, even with no word character beside it. The next
    // case is the exact negation.
    case op_word_boundary: return prev == ctx_edge || next == ctx_edge || pw != nw;
    case op_not_word_boundary: return prev != ctx_edge && next != ctx_edge && pw == nw;
    default: return false;
  }
}

// Marks the bytes a match can begin with and returns false when a match may need none, in which
// case the map cannot rule out a position. Bytes are added without checking them against next, so
// the map can hold too many but not too few.
bool rx_start_bytes(const rx_graph &g, char map[256]) {
  memset(map, 0, 256);
  bool empty = false;
  std::vector<uint8_t> seen(g.steps.size());
  std::vector<uint32_t> stack;
  // Without assertions the surroundings change nothing and one round is enough; with them, 4 * 4 =
  // 16 pairs are tried.
  int contexts = g.has_assert ? 4 : 1;
  for (int prev = 0; prev < contexts; prev++)
    for (int next = 0; next < contexts; next++) {
      // What is reachable depends on the pair, so each round starts afresh. Within a round, seen
      // also ends loops that consume nothing.
      std::fill(seen.begin(), seen.end(), 0);
      stack.assign(1, g.entry);
      while (!stack.empty()) {
        uint32_t at = stack.back();
        stack.pop_back();
        if (seen[at]) continue;
        seen[at] = 1;
        const rx_step &s = g.steps[at];
        switch (s.kind) {
          case step_byte:
            for (unsigned c = 0; c < 256; c++)
              if (g.sets[s.set].has(c)) map[c] = 1;
            break;
          case step_split: stack.push_back(s.alt); stack.push_back(s.next); break;
          case step_jump: stack.push_back(s.next); break;
          case step_assert:
            if (rx_assertion_holds(s.op, static_cast<uint8_t>(prev), static_cast<uint8_t>(next)))
              stack.push_back(s.next);
            break;
          // The group may be empty or begin with any byte, so everything is admitted.
          case step_backref: memset(map, 1, 256); empty = true; break;
          default: empty = true; break;
        }
      }
    }
  return !empty;
}
