// The built-in functions, the format engine and the print statements.
#ifndef YAWK_BUILTIN_BUILTIN_H
#define YAWK_BUILTIN_BUILTIN_H

#include <cstddef>
#include <cstdio>

#include "value/node.h"
#include "value/operand.h"
#include "value/record.h"

// The format engine, also the routine of sprintf.  args is the argument list
// (N_expr_chain cells); its first expression is the format.  Returns a
// string holding exactly the formatted bytes (NUL bytes included).
// Arguments are evaluated only as conversions take them, each once.
value format_values(node *args);

void print_statement(node *tree);
// Format the statement's list with format_values and write the result
// unchanged to standard output or to the redirection's stream.
void printf_statement(node *tree);
// Write the bytes of value's string form (current) to stream.
void write_value(node *value, FILE *stream);

// routines of the keyword table; each takes the argument list
value do_atan2(node *args);
value do_cos(node *args);
value do_exp(node *args);
value do_fflush(node *args);
value do_index(node *args);
value do_int(node *args);
value do_length(node *args);
value do_log(node *args);
value do_rand(node *args);
value do_sin(node *args);
value do_split(node *args);
value do_sqrt(node *args);
value do_srand(node *args);
value do_substr(node *args);
value do_system(node *args);
value do_tolower(node *args);
value do_toupper(node *args);
#define do_sprintf format_values

// fwrite(s, 1, n, stream), returning the count written, for the one thread
// there is: bytes that fit in a block-buffered stream's buffer are copied
// straight in, as putc_unlocked would do one at a time (a line-buffered or
// unbuffered stream keeps no room there, so it always takes the call).
inline size_t stream_write(const char *s, size_t n, FILE *stream) {
#ifdef __GLIBC__
  if (static_cast<size_t>(stream->_IO_write_end - stream->_IO_write_ptr) >= n) {
    __builtin_memcpy(stream->_IO_write_ptr, s, n);
    stream->_IO_write_ptr += n;
    return n;
  }
  return fwrite_unlocked(s, 1, n, stream);
#else
  return fwrite(s, 1, n, stream);
#endif
}

// The cores of index and substr, for the compiled calls too.  The arguments'
// string forms are current; nothing is released.
// The position (from 1, in characters in character mode) of t's first
// occurrence in s, 0 for none or an empty t; the match stops at a NUL byte of t.
size_t index_position(node *s, node *t);
// substr(s, m[, n]) for the numbers m and n (n only when has_length): a new
// temporary, or null_string_node for an empty piece.  ascii: s is known to
// hold ASCII bytes only.
handed substring(node *s, double m, double n, bool has_length, bool ascii);

// match(s, re): sets RSTART and RLENGTH; returns the
// 1-based position of the match or 0.
double match_builtin(node *tree);
// sub and gsub (the node's kind tells which): rewrites the target (default
// $0, which is then split again); returns the count of
// replacements.
double do_sub(node *tree);

// Argument helpers of the built-in routines.  Each argument is obtained as the
// evaluator does: an absent expression gives null_string_node, a value node is
// itself, anything else goes through tree_eval.  An absent list stands for the
// record $0 in the first slot.  What a slot receives is released when the
// slot goes, also when a later argument's evaluation is left by next or exit.
// A value that a later argument's evaluation could destroy is replaced by a
// private temporary copy before that evaluation.

// The first argument (or $0) into a.
void fetch_arg1(node *list, operand &a);
// The first and, when a second cell exists, the second argument; a slot with
// no argument is left untouched.
void fetch_args2(node *list, operand &a, operand &b);
// Up to three arguments; returns how many slots it filled (0 for an absent
// list, which puts $0 into a).
int fetch_args3(node *list, operand &a, operand &b, operand &c);
// As fetch_args3, except that *b receives the second cell's expression
// itself, unevaluated, and a regex constant as third is not evaluated
// either: c then holds that N_regex_const node.
int fetch_split_args(node *list, operand &a, node **b, operand &c);

#endif
