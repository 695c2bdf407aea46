// The symbol table: hashed names of globals, functions and, while a function is parsed, its parameters.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "parse/parse.h"
#include "parse/symtab.h"
#include "value/diag.h"
#include "value/node.h"

node *symbol_table[SYMBOL_TABLE_SIZE];
size_t next_param_slot = 0;

// the header node of the function whose body is being parsed, or null
static node *function_being_defined = nullptr;

static size_t name_length(const char *text) {
  size_t n = 0;
  for (;;) {
    char c = text[n];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
      n++;
    else
      return n;
  }
}

unsigned symbol_hash(const char *text, size_t n, unsigned size) {
  uint16_t h = 0;
  for (size_t i = 0; i < n; i++)
    h = static_cast<uint16_t>(2 * h + static_cast<signed char>(text[i]));
  int32_t wide = static_cast<int16_t>(h);
  wide &= 0x7fffffff;
  return static_cast<unsigned>(wide) % size;
}

node *install(const char *name, node *symbol) {
  size_t len = name_length(name);
  unsigned bucket = symbol_hash(name, len, SYMBOL_TABLE_SIZE);
  node *entry = newnode(N_hash_entry);
  entry->hash_next = symbol_table[bucket];
  symbol_table[bucket] = entry;
  entry->name_length = len;
  entry->symbol = symbol;
  entry->entry_name = static_cast<char *>(alloc_or_die(len + 1, "install"));
  memcpy(entry->entry_name, name, len);
  entry->entry_name[len] = '\0';
  symbol->var_name = entry->entry_name;
  return symbol;
}

// the link that points at the newest entry named name (null when none)
static node **find_entry(const char *name) {
  size_t len = name_length(name);
  if (len == 0) return nullptr;
  node **link = &symbol_table[symbol_hash(name, len, SYMBOL_TABLE_SIZE)];
  for (; *link != nullptr; link = &(*link)->hash_next) {
    node *e = *link;
    if (e->name_length == len && e->entry_name[0] == name[0] &&
        memcmp(e->entry_name, name, len) == 0)
      return link;
  }
  return nullptr;
}

node *find_symbol(const char *name) {
  node **link = find_entry(name);
  return link ? (*link)->symbol : nullptr;
}

void remove_symbol(node *sym, bool free_name) {
  char *name = sym->param_name;
  if (node **link = find_entry(name)) {
    node *e = *link;
    *link = e->hash_next;
    if (e->symbol->var_name == e->entry_name) e->symbol->var_name = nullptr;
    free(e->entry_name);
    recycle_node(e);
  }
  if (free_name) {
    free(name);
    sym->param_name = nullptr;
  }
}

node *variable_node(const char *name) {
  node *sym = find_symbol(name);
  if (sym != nullptr) {
    // the header node's slot lies past the call frame: no use may reach it
    if (sym == function_being_defined)
      syntax_error("function `%s' used as a variable in its own body", sym->param_name);
    return sym;
  }
  return install(name, build_node(null_string_node, N_variable, nullptr));
}

node *declare_parameter(char *name) {
  node *p = newnode(N_param);
  p->param_name = name;
  p->next_param = nullptr;
  p->param_slot = next_param_slot++;
  return install(name, p);
}

node *declare_function_name(char *name) {
  function_being_defined = declare_parameter(name);
  return function_being_defined;
}

void remove_parameters(node *params) {
  for (node *p = params; p != nullptr; p = p->next_param) remove_symbol(p, true);
}

node *define_function(node *header, node *body) {
  function_being_defined = nullptr;
  remove_parameters(header->next_param);
  remove_symbol(header, false);
  if (find_symbol(header->param_name) != nullptr)
    fatal_error("function name `%s' previously defined", header->param_name);
  return install(header->param_name, build_node(header, N_function_def, body));
}
