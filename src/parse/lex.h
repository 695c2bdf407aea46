// The lexical analyser: tokens of the program text, program sources and the keyword table.
#ifndef YAWK_PARSE_LEX_H
#define YAWK_PARSE_LEX_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "value/node.h"

// One keyword.  token is the grammar's token number; kind is the node kind
// handed over as token value (routine instead for built-in functions).
struct keyword {
  const char *name;
  uint16_t kind;
  int token;
  bool not_in_strict;  // an ordinary name in a dialect without the case functions
  builtin_fn routine;  // built-in functions only
};

// the 42 keywords, sorted by name in byte order
extern const keyword keyword_table[];
extern const size_t keyword_count;

// The keyword spelled name (exact, case-sensitive), or null; the dialect is
// not consulted here.
const keyword *find_keyword(const char *name);

// The next token number (0 at the end of every source), with its value in
// token_value.  Reads the sources of program_files in order, one whole line at
// a time.  "/=" is DIVIDE_ASSIGN (the parser reads it as a regex literal's
// start where one may stand), and a "/" right after "~" or "!~" is
// MATCH_SLASH, which always opens a literal.  Called by the parser only.
int yylex();

// Set by the parser once it has consumed the "/" that opens a regular
// expression: the next call scans the expression's text and returns REGEXP.
extern bool regex_wanted;

// The text of the last REGEXP token (NUL-terminated, owned by the lexer, valid
// until the next REGEXP) and its length; a backslash-newline inside the
// literal is dropped, joining its lines.
extern const char *regex_text;
extern size_t regex_text_length;

// The line being scanned: line_start is its first character, lex_pos the next
// unread one; the line holds one whole program line (newline included when
// there is one) and is NUL-terminated.  Both are null before the first read.
extern char *line_start;
extern char *lex_pos;

// The index in program_files of the source being read (-1 before the first).
extern long source_index;

// True once every source has been read to its end (the line last read stays
// in view).
bool lexer_at_end();

// Start the lexer afresh on program_files (parse_program does this first).
void lexer_reset();

// An open stream for the program source name: "-" is standard input; in
// a dialect without AWKPATH the file itself; otherwise names with "/", "\\" or ":" are
// opened directly (special /dev/ names included), others along AWKPATH (or
// INIT, or "."; elements ";"-separated), then as given.  Null when it cannot
// be opened, with errno telling why.
FILE *open_source(const char *name);

#endif
