// The symbol table: 101 buckets of names for variables and functions.
#ifndef YAWK_PARSE_SYMTAB_H
#define YAWK_PARSE_SYMTAB_H

#include <cstddef>

struct node;

constexpr int SYMBOL_TABLE_SIZE = 101;

// The bucket of text[0..n) in a table of the given size (16-bit accumulator).
unsigned symbol_hash(const char *text, size_t n, unsigned size);

// Make an entry for symbol under name at the front of its bucket; returns symbol.
node *install(const char *name, node *symbol);

// The symbol of the newest entry named name, or null.
node *find_symbol(const char *name);

// The symbol of name, installing a new global N_variable when there is none.
node *variable_node(const char *name);

#endif
