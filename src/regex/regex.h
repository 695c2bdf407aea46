// The regular-expression engine: compiled patterns, the compiler, the matcher and the front end.
#ifndef YAWK_REGEX_REGEX_H
#define YAWK_REGEX_REGEX_H

#include <cstddef>
#include <cstdint>

struct node;

// A compiled pattern.  Matching rewrites parts of its code (loop jumps), so a
// pattern must not be used by two searches at the same time.
struct rx_pattern {
  unsigned char *code;       // the compiled program
  size_t code_size;          // bytes allocated for code
  size_t code_used;          // bytes of code in use
  char *fastmap;             // 256 entries: bytes a match can start with, or null
  const unsigned char *fold_table;  // translation of pattern and text bytes, or null
  uint8_t fastmap_valid;     // 1 when fastmap is computed for the current code
  uint8_t null_match;        // set with the fastmap: 0, 1 or 2
};

// Match bounds: pair 0 is the whole match, pairs 1-9 the groups; -1 when unused.
struct rx_registers {
  ptrdiff_t start[10];
  ptrdiff_t end[10];
};

// A-Z mapped to a-z, every other byte to itself.
extern const unsigned char case_fold_table[256];

// Select the syntax word (start-up passes 99) before anything is compiled.
void rx_set_syntax(int syntax);

// Compile pattern[0..len) into p (whose code, code_size, fastmap and fold_table
// the caller has set).  Returns null on success, else the error message.
const char *rx_compile(const char *pattern, size_t len, rx_pattern *p);

// Compute p's fastmap and null_match.
void rx_compile_fastmap(rx_pattern *p);

// The first position in start..start+range where p matches text[0..len), or -1;
// fills regs (when not null) on a match.
ptrdiff_t rx_search(rx_pattern *p, const char *text, size_t len, size_t start, size_t range,
                    rx_registers *regs);

// The length of the match of p at pos, or -1 (-2 when the attempt ran out of room).
ptrdiff_t rx_match(rx_pattern *p, const char *text, size_t len, size_t pos, rx_registers *regs);

// A new pattern compiled from the string of value (current); fatal when it does
// not compile.  Releases value when it is a temporary.
rx_pattern *make_regexp(node *value, bool fold);

// Decode the escapes of a regex literal's text (up to an unescaped "/" or the
// end) and compile it with make_regexp.
rx_pattern *regex_from_text(const char *text, size_t len, bool fold);

// True when case folding is wanted now (IGNORECASE non-zero).
bool regex_fold_wanted();

#endif
