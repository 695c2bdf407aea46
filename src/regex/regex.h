// The regular-expression engine: compiled patterns, the compiler, the matcher and the front end.
#ifndef YAWK_REGEX_REGEX_H
#define YAWK_REGEX_REGEX_H

#include <cstddef>
#include <cstdint>

#include "main/dialect.h"
#include "main/globals.h"
#include "value/node.h"

struct node;
struct ere_pattern;

// A compiled pattern.  Matching rewrites parts of its code (loop jumps), so a
// pattern must not be used by two searches at the same time.
struct rx_pattern {
  unsigned char *code;       // the compiled program
  size_t code_size;          // bytes allocated for code
  size_t code_used;          // bytes of code in use
  char *fastmap;             // 256 entries: bytes a match can start with, or null
  const unsigned char *fold_table;  // translation of pattern and text bytes, or null
  uint8_t fastmap_valid;     // 1 when fastmap is computed for the current code
  uint8_t null_match;        // set with the fastmap: 0 no empty match, 1 an empty
                             // match anywhere, 2 one only before a newline or at the end
  // Set with the fastmap, for the search loop.  The fastmap is kept indexed by
  // the text's own bytes (fold_table already applied).
  int16_t fastmap_byte;      // the only byte a match can start with, or -1
  uint8_t literal_only;      // 1 when the code is one plain literal (no fold_table)
  struct rx_accel *accel;    // search accelerators, made at the first search; the
                             // creator leaves it null, rx_compile and rx_release free it
  ere_pattern *ere;          // where the dialect wants POSIX EREs: the pattern, in place of code
};

// Match bounds: pair 0 is the whole match, pairs 1-9 the groups; -1 when unused.
struct rx_registers {
  ptrdiff_t start[10];
  ptrdiff_t end[10];
};

// What the searches of one text learnt of its characters in a UTF-8 locale,
// for the next searches of the same text (from the same or a later offset,
// with the same end).  One per text, made fresh before its first search; the
// text must not change while the memo is in use.
struct rx_text_memo {
  const char *end = nullptr;   // the end of the text
  const char *from = nullptr;  // where the check began (null: nothing known)
  uint8_t kind = 0;            // what it found: a text_chars
  uint64_t mapping = 0;        // the mapped copy of the text the searches made, or 0
};

// A-Z mapped to a-z, every other byte to itself.
extern const unsigned char case_fold_table[256];

// Select the syntax word (start-up passes 99) before anything is compiled;
// returns the previous word.  The language compiled is the one of word 99.
int rx_set_syntax(int syntax);

// Compile pattern[0..len) (any bytes, NUL included) into p, whose code,
// code_size, fastmap and fold_table the caller has set (code_size 0 lets the
// compiler allocate).  Returns null on success, else one of the messages
// "Invalid regular expression", "Unmatched \\(", "Unmatched \\)", "Premature
// end of regular expression", "Nesting too deep", "Regular expression too big"
// (over 16384 bytes of code) or "Memory exhausted"; after an error p's code is
// partial and must not be run.  Clears fastmap_valid.
const char *rx_compile(const char *pattern, size_t len, rx_pattern *p);

// Compute p's fastmap (p->fastmap must not be null), null_match, fastmap_byte
// and literal_only; sets fastmap_valid.
void rx_compile_fastmap(rx_pattern *p);

// The first position in start..start+range where p matches text[0..len), or -1;
// the first match found at a position wins (earlier alternatives and longer
// repetitions first), not the longest.  A range reaching past the end is cut
// at the end.  Fills regs (when not null) on a match.  Computes the fastmap
// first when p has one that is not valid.
// A memo (may be null) spares the searches of one text in a UTF-8 locale a
// look at all of its rest each time.
ptrdiff_t rx_search(rx_pattern *p, const char *text, size_t len, size_t start, size_t range,
                    rx_registers *regs, rx_text_memo *memo = nullptr);

// True when whether p matches at a position can depend on the text before it
// (anchors at the start of a line or of the text, word boundaries): a search
// from an offset then differs from one in the text cut at that offset.
bool rx_looks_back(const rx_pattern *p);

// True when p matches somewhere in text[0..len): the same answer as rx_search
// over the whole text, found without locating the match where possible.
bool rx_test(rx_pattern *p, const char *text, size_t len);

// The length of the match of p starting exactly at pos in text[0..len), or -1.
// Fills regs (when not null) on a match: pair 0 the match, groups 1-9 their last
// recorded bounds, -1 for a group that recorded no end.  The failure stack grows
// as needed; the first 80 failure points take no heap memory.
ptrdiff_t rx_match(rx_pattern *p, const char *text, size_t len, size_t pos, rx_registers *regs);

// A new pattern compiled from the string of value, folding case when fold is
// set and the dialect folds.  Fatal "<message>: /<text>/" when it does not
// compile.  The caller owns the result.
rx_pattern *make_regexp(node *value, bool fold);

// Decode the escapes of a regex literal's text (up to an unescaped "/" or the
// end; the text itself is left alone) and compile it with make_regexp.
rx_pattern *regex_from_text(const char *text, size_t len, bool fold);

// True when case folding is wanted now: IGNORECASE is installed, the dialect
// honours it, and its value is not 0 (converted from its string when that is
// current).  Asked at every match: a plain number is answered inline.
bool regex_fold_from_text(const node *v);
inline bool regex_fold_wanted() {
  if (!rules.ignorecase || IGNORECASE_var == nullptr) return false;
  const node *v = IGNORECASE_var->held_value;
  if (v == nullptr) return false;
  if (v->flags & F_STRING) return regex_fold_from_text(v);
  return (v->flags & F_NUMBER) && v->number != 0;
}

// The one constructor of a compiled pattern: text[0..len) compiled by the
// dialect's engine (the extended syntax where the dialect has it), folding
// case when fold is set.  Null when it does not compile, with *error set to
// the engine's message.  Every pattern made so is freed with rx_free.
rx_pattern *rx_make(const char *text, size_t len, bool fold, const char **error);

// The one destructor: frees a pattern made by rx_make; null is allowed.
void rx_free(rx_pattern *p);

// Free what a pattern record the caller embeds holds (code, fastmap,
// accelerators), for records filled by rx_compile directly (engine tests).
void rx_release(rx_pattern *p);

// The pattern of a regex constant (N_regex_const) for a match now: recompiled,
// and the old one freed, when the wanted folding differs from the node's.
rx_pattern *constant_pattern(node *re);

// A dynamic pattern lent to one match.  While lent it is out of the cache, so a
// nested match cannot discard it; give it back with return_pattern.
struct regex_lease {
  rx_pattern *pattern;
  char *text;  // the pattern's text, NUL-terminated
  size_t length;
  bool fold;
};

// Lend the pattern for the string of value (compiled when not cached).
void lease_pattern(node *value, regex_lease &lease);
void return_pattern(regex_lease &lease);

#endif
