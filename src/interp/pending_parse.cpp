// Placeholders for the parser routines the interpreter calls, until the parser exists.
#include <cstdlib>
#include <cstring>

#include "parse/parse.h"
#include "parse/symtab.h"
#include "value/diag.h"
#include "value/node.h"

__attribute__((weak)) node *begin_rules = nullptr;
__attribute__((weak)) node *main_rules = nullptr;
__attribute__((weak)) node *end_rules = nullptr;
__attribute__((weak)) int syntax_error_count = 0;
__attribute__((weak)) size_t program_line = 0;

__attribute__((weak)) int parse_program() { fatal_error("the parser is not built yet"); }

// a plain list of names stands in for the symbol table
struct stand_in_entry {
  char *name;
  node *symbol;
  stand_in_entry *next;
};
static stand_in_entry *stand_in_symbols = nullptr;

__attribute__((weak)) node *install(const char *name, node *symbol) {
  auto *e = static_cast<stand_in_entry *>(malloc(sizeof(stand_in_entry)));
  e->name = strdup(name);
  e->symbol = symbol;
  e->next = stand_in_symbols;
  stand_in_symbols = e;
  symbol->var_name = e->name;
  return symbol;
}

__attribute__((weak)) node *find_symbol(const char *name) {
  for (stand_in_entry *e = stand_in_symbols; e; e = e->next)
    if (strcmp(e->name, name) == 0) return e->symbol;
  return nullptr;
}
