// The symbol table: hashed names of globals, functions and, while a function is parsed, its parameters.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "parse/parse.h"
#include "parse/symtab.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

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

/*
** The buckets are the table of record; lookups go through an index beside
** them (open addressing over a 64-bit hash of the name), each slot holding
** the newest entry of its name, so that a program with very many names does
** not walk long chains.
*/
struct index_slot {
  uint64_t hash;
  node *entry;     // null: empty
  size_t entries;  // the entries of the name in the buckets: more than one while one hides another
};
static index_slot *index_slots = nullptr;
static size_t index_mask = 0;
static size_t index_used = 0;

static uint64_t name_key(const char *s, size_t n) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < n; i++) h = (h ^ static_cast<unsigned char>(s[i])) * 0x100000001b3ULL;
  return h ^ (h >> 29);
}

// an entry's name length: a count at its limit stands for a name longer still
static size_t entry_length(const node *e) {
  return e->name_length < UINT32_MAX ? e->name_length : strlen(e->entry_name);
}

static bool same_name(const node *e, const char *name, size_t len) {
  return entry_length(e) == len && memcmp(e->entry_name, name, len) == 0;
}

// the slot of name, or the empty slot where it would go
static index_slot *index_probe(const char *name, size_t len, uint64_t h) {
  for (size_t i = h & index_mask;; i = (i + 1) & index_mask) {
    index_slot *s = &index_slots[i];
    if (s->entry == nullptr || (s->hash == h && same_name(s->entry, name, len))) return s;
  }
}

static void index_grow() {
  size_t old_n = index_slots ? index_mask + 1 : 0, n = old_n ? old_n * 2 : 256;
  index_slot *old = index_slots;
  index_slots = static_cast<index_slot *>(alloc_or_die(n * sizeof(index_slot), "install"));
  memset(index_slots, 0, n * sizeof(index_slot));
  index_mask = n - 1;
  for (size_t i = 0; i < old_n; i++) {
    if (old[i].entry == nullptr) continue;
    size_t j = old[i].hash & index_mask;
    while (index_slots[j].entry != nullptr) j = (j + 1) & index_mask;
    index_slots[j] = old[i];
  }
  free(old);
}

// Take the slot of a name out, moving later members of its cluster back.
static void index_erase(index_slot *gone) {
  size_t i = static_cast<size_t>(gone - index_slots);
  index_used--;
  for (size_t j = i;;) {
    index_slots[i].entry = nullptr;
    for (;;) {
      j = (j + 1) & index_mask;
      if (index_slots[j].entry == nullptr) return;
      size_t home = index_slots[j].hash & index_mask;
      if (i <= j ? (home <= i || home > j) : (home <= i && home > j)) break;
    }
    index_slots[i] = index_slots[j];
    i = j;
  }
}

node *install(const char *name, node *symbol) {
  size_t len = name_length(name);
  unsigned bucket = symbol_hash(name, len, SYMBOL_TABLE_SIZE);
  node *entry = newnode(N_hash_entry);
  entry->hash_next = symbol_table[bucket];
  symbol_table[bucket] = entry;
  entry->name_length = len < UINT32_MAX ? static_cast<uint32_t>(len) : UINT32_MAX;
  entry->symbol = symbol;
  entry->entry_name = static_cast<char *>(alloc_or_die(len + 1, "install"));
  memcpy(entry->entry_name, name, len);
  entry->entry_name[len] = '\0';
  symbol->var_name = entry->entry_name;

  if (index_slots == nullptr || (index_used + 1) * 2 > index_mask + 1) index_grow();
  uint64_t h = name_key(name, len);
  index_slot *s = index_probe(name, len, h);
  if (s->entry == nullptr) {
    s->hash = h;
    s->entries = 0;
    index_used++;
  }
  s->entry = entry;  // the newest of its name
  s->entries++;
  return symbol;
}

// the newest entry named name (null when none)
static node *find_entry(const char *name) {
  size_t len = name_length(name);
  if (len == 0 || index_slots == nullptr) return nullptr;
  return index_probe(name, len, name_key(name, len))->entry;
}

node *find_symbol(const char *name) {
  node *e = find_entry(name);
  return e ? e->symbol : nullptr;
}

void remove_symbol(node *sym, bool free_name) {
  char *name = sym->param_name;
  if (node *e = find_entry(name)) {
    size_t len = entry_length(e);
    node **link = &symbol_table[symbol_hash(name, len, SYMBOL_TABLE_SIZE)];
    while (*link != e) link = &(*link)->hash_next;
    *link = e->hash_next;
    index_slot *s = index_probe(name, len, name_key(name, len));
    if (--s->entries != 0) {
      // the next older entry of the name becomes the one found
      node *older = e->hash_next;
      while (!same_name(older, name, len)) older = older->hash_next;
      s->entry = older;
    } else {
      index_erase(s);
    }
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
  return install(name, build_node(new_cell(), N_variable, nullptr));
}

node *declare_parameter(char *name) {
  node *p = newnode(N_param);
  p->param_name = name;
  p->next_param = nullptr;
  if (next_param_slot == UINT32_MAX) alloc_or_die(SIZE_MAX / 2, "install");  // the slots are used up
  p->param_slot = static_cast<uint32_t>(next_param_slot++);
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
