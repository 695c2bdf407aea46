// The keyword table: reserved words and built-in function names, found by binary search.
#include <cstring>

#include "builtin/builtin.h"
#include "io/redirect.h"
#include "parse/grammar.hpp"
#include "parse/lex.h"

// sorted by name in byte order: upper case sorts first
constexpr keyword keyword_table[] = {
    {"BEGIN", N_none, LEX_BEGIN, false, nullptr},
    {"END", N_none, LEX_END, false, nullptr},
    {"atan2", N_none, LEX_BUILTIN, false, do_atan2},
    {"break", N_break, LEX_BREAK, false, nullptr},
    {"close", N_none, LEX_BUILTIN, false, builtin_close},
    {"continue", N_continue, LEX_CONTINUE, false, nullptr},
    {"cos", N_none, LEX_BUILTIN, false, do_cos},
    {"delete", N_delete, LEX_DELETE, false, nullptr},
    {"do", N_do, LEX_DO, false, nullptr},
    {"else", N_none, LEX_ELSE, false, nullptr},
    {"exit", N_exit, LEX_EXIT, false, nullptr},
    {"exp", N_none, LEX_BUILTIN, false, do_exp},
    {"fflush", N_none, LEX_BUILTIN, false, do_fflush},
    {"for", N_for, LEX_FOR, false, nullptr},
    {"func", N_function_keyword, LEX_FUNCTION, false, nullptr},
    {"function", N_function_keyword, LEX_FUNCTION, false, nullptr},
    {"getline", N_getline, LEX_GETLINE, false, nullptr},
    {"gsub", N_gsub, LEX_SUB, false, nullptr},
    {"if", N_if, LEX_IF, false, nullptr},
    {"in", N_none, LEX_IN, false, nullptr},
    {"index", N_none, LEX_BUILTIN, false, do_index},
    {"int", N_none, LEX_BUILTIN, false, do_int},
    {"length", N_none, LEX_BUILTIN, false, do_length},
    {"log", N_none, LEX_BUILTIN, false, do_log},
    {"match", N_match_call, LEX_MATCH, false, nullptr},
    {"next", N_next, LEX_NEXT, false, nullptr},
    {"nextfile", N_nextfile, LEX_NEXTFILE, false, nullptr},
    {"print", N_print, LEX_PRINT, false, nullptr},
    {"printf", N_printf, LEX_PRINTF, false, nullptr},
    {"rand", N_none, LEX_BUILTIN, false, do_rand},
    {"return", N_return, LEX_RETURN, false, nullptr},
    {"sin", N_none, LEX_BUILTIN, false, do_sin},
    {"split", N_none, LEX_BUILTIN, false, do_split},
    {"sprintf", N_none, LEX_BUILTIN, false, do_sprintf},
    {"sqrt", N_none, LEX_BUILTIN, false, do_sqrt},
    {"srand", N_none, LEX_BUILTIN, false, do_srand},
    {"sub", N_sub, LEX_SUB, false, nullptr},
    {"substr", N_none, LEX_BUILTIN, false, do_substr},
    {"system", N_none, LEX_BUILTIN, false, do_system},
    {"tolower", N_none, LEX_BUILTIN, true, do_tolower},
    {"toupper", N_none, LEX_BUILTIN, true, do_toupper},
    {"while", N_while, LEX_WHILE, false, nullptr},
};

constexpr size_t keyword_count = sizeof keyword_table / sizeof keyword_table[0];
// Adding or removing a keyword means changing this number too, or the build stops.
static_assert(keyword_count == 42);

// Compares each neighbouring pair by hand, because strcmp cannot be relied on in a constant
// expression.
static constexpr bool table_is_sorted() {
  for (size_t i = 1; i < keyword_count; i++) {
    const char *a = keyword_table[i - 1].name, *b = keyword_table[i].name;
    while (*a != '\0' && *a == *b) a++, b++;
    // The first differing bytes decide, unsigned as in strcmp. A prefix sorts first: "func" ends
    // in 0 where "function" has 't', so the pair passes. Equal names meet at their terminators, 0
    // >= 0, so duplicates are rejected too.
    if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b)) return false;
  }
  return true;
}
static_assert(table_is_sorted(), "the keyword table must stay sorted for the binary search");

// Halves the range [low, high) until the name is met or the range is empty. The dialect is not
// consulted: tolower is found even where it is not built in, so a caller must test not_in_strict
// itself, as make_assignment does. The result points into the constant table and must not be
// freed.
const keyword *find_keyword(const char *name) {
  size_t low = 0, high = keyword_count;
  while (low < high) {
    // For "for" the probes are 21 "int", 10 "exit", 16 "getline" and 13 "for", where it is found.
    size_t mid = low + (high - low) / 2;
    int c = strcmp(name, keyword_table[mid].name);
    if (c == 0) return &keyword_table[mid];
    // Both branches leave mid out of the new range, so it shrinks on every pass and the loop must
    // end.
    if (c < 0)
      high = mid;
    else
      low = mid + 1;
  }
  // No entry matched, which also covers the empty name; make_assignment then takes the name as a
  // variable.
  return nullptr;
}
