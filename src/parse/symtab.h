// The symbol table: 101 buckets of names for variables and functions.
#ifndef YAWK_PARSE_SYMTAB_H
#define YAWK_PARSE_SYMTAB_H

#include <cstddef>

struct node;

constexpr int SYMBOL_TABLE_SIZE = 101;

// A name is the run of letters, digits and "_" at the start of the text
// given; what follows the run is ignored.  Comparison is exact.

// The bucket of text[0..n) in a table of the given size: a 16-bit
// accumulator h = 2h + c over the (signed) characters, sign-widened, bit 31
// cleared, modulo size.
unsigned symbol_hash(const char *text, size_t n, unsigned size);

// the bucket heads (chains of N_hash_entry nodes, newest first)
extern node *symbol_table[SYMBOL_TABLE_SIZE];

// Make an entry for symbol under name at the front of its bucket (no check
// for an existing one); the entry keeps its own copy of the name and the
// symbol's var_name points at it.  Returns symbol.
node *install(const char *name, node *symbol);

// The symbol of the newest entry named name, or null.
node *find_symbol(const char *name);

// Remove the newest entry named by sym's left (its name text), if any; the
// entry goes back to the pool and its name copy is freed (sym's var_name is
// cleared when it pointed there).  With free_name, sym's own name text is
// freed too and its left cleared.  sym itself stays.
void remove_symbol(node *sym, bool free_name);

// The symbol of name, installing a new global N_variable (value
// null_string_node, no array) when there is none; whatever its kind.  The
// name text is not kept.  Inside a function's body, the function's own name
// is no variable: using it so is a syntax error.
node *variable_node(const char *name);

// the next parameter slot handed out while a function header is parsed
extern size_t next_param_slot;

// A new N_param for name (which it keeps as its left) in slot
// next_param_slot, which grows by one; installed under name.
node *declare_parameter(char *name);

// declare_parameter for the function's own name after its parameters (its
// slot is the parameter count); remembered as the function being defined
// until define_function.
node *declare_function_name(char *name);

// remove_symbol with free_name for each N_param of a chain linked by right.
void remove_parameters(node *params);

// End a function definition: the parameters and the header entry go; fatal
// "function name `%s' previously defined" when the name is still in the
// table; then an N_function_def [header ; body] is installed under the name
// and returned.
node *define_function(node *header, node *body);

#endif
