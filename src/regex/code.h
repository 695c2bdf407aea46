// The byte code shared by the pattern compiler, the fastmap walk and the matcher.
#ifndef YAWK_REGEX_CODE_H
#define YAWK_REGEX_CODE_H

#include <cstddef>
#include <cstdint>

// An instruction is an opcode byte and its operands.  Jumps carry a 16-bit
// signed offset, low byte first, counted from the byte after the jump.
enum rx_opcode : unsigned char {
  op_literal = 1,        // count n (1..127), then n bytes
  op_line_start = 2,
  op_line_end = 3,
  op_jump = 4,           // offset
  op_push_alt = 5,       // offset: the alternative to try on failure
  op_pop_jump = 6,       // offset: forget the newest alternative, jump
  op_loop_jump = 7,      // offset: end of a loop body, rewritten when first run
  op_push_dummy = 8,     // offset: push a dormant alternative, jump
  op_any = 9,
  op_set = 10,           // length L (0..32), then L bitmap bytes
  op_not_set = 11,
  op_group_start = 12,   // group number 1..9
  op_group_end = 13,
  op_backref = 14,
  // 15 to 17 are never produced; the matcher and the fastmap walk pass over them
  op_text_start = 18,
  op_text_end = 19,
  op_word_char = 20,
  op_not_word_char = 21,
  op_word_start = 22,
  op_word_end = 23,
  op_word_boundary = 24,
  op_not_word_boundary = 25,
};

// the largest program, in bytes
constexpr size_t RX_CODE_LIMIT = 16384;

// 1 for A-Z, a-z and 0-9; "_" is not a word character
struct rx_word_table {
  unsigned char is_word[256];
  constexpr rx_word_table() : is_word() {
    for (int c = 0; c < 256; c++)
      is_word[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  }
};
inline constexpr rx_word_table word_table{};

inline int jump_offset(const unsigned char *insn) {
  return static_cast<int16_t>(static_cast<uint16_t>(insn[1] | (insn[2] << 8)));
}

inline void set_jump(unsigned char *insn, unsigned char op, ptrdiff_t offset) {
  insn[0] = op;
  insn[1] = static_cast<unsigned char>(offset & 0xff);
  insn[2] = static_cast<unsigned char>((offset >> 8) & 0xff);
}

inline bool set_has(const unsigned char *set_insn, unsigned c) {
  return c < 8u * set_insn[1] && (set_insn[2 + (c >> 3)] >> (c & 7)) & 1;
}

#endif
