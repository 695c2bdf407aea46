// The special variables: installation with initial values, ENVIRON, ARGV and ARGC, and FS's text.
#include <cstring>

#include "array/array.h"
#include "interp/flow.h"
#include "interp/interp.h"
#include "main/globals.h"
#include "parse/symtab.h"
#include "value/node.h"
#include "value/value.h"

extern char **environ;

node *install_var(const char *name, node *value) {
  node *v = find_symbol(name);
  if (v != nullptr) return v;
  v = newnode(N_variable);
  v->held_value = value;
  v->array_table = nullptr;
  return install(name, v);
}

static node *string_var(const char *name, const char *text) {
  return install_var(name, new_string(text, strlen(text)));
}

static node *number_var(const char *name, double x) { return install_var(name, new_number(x)); }

// a string from outside the program: a number where it looks like one
static handed input_string(const char *text) {
  operand v = temp_string(text, strlen(text));
  v->flags |= F_STRNUM;
  return v;
}

// store value (a temporary) as the element subscript of array
static void put_element(node *array, operand subscript, handed value) {
  put_value(assoc_lookup(array, subscript.get()), value);
}

// The scalar special variables with their initial values: installation and
// the "is special" test both go through this one list.
struct special_var {
  const char *name;
  node **handle;
  const char *text;  // the initial string, or null for the number
  double number;
};
static constexpr special_var special_vars[] = {
    {"FS", &FS_var, " ", 0},           {"NF", &NF_var, nullptr, -1},
    {"RS", &RS_var, "\n", 0},          {"NR", &NR_var, nullptr, 0},
    {"FNR", &FNR_var, nullptr, 0},     {"FILENAME", &FILENAME_var, "-", 0},
    {"OFS", &OFS_var, " ", 0},         {"ORS", &ORS_var, "\n", 0},
    {"OFMT", &OFMT_var, "%.6g", 0},    {"RLENGTH", &RLENGTH_var, nullptr, 0},
    {"RSTART", &RSTART_var, nullptr, 0}, {"SUBSEP", &SUBSEP_var, "\034", 0},
    {"IGNORECASE", &IGNORECASE_var, nullptr, 0},
};

bool is_special_var(const node *var) {
  for (const special_var &s : special_vars)
    if (var == *s.handle) return true;
  return false;
}

void init_special_vars() {
  init_stack_guard();
  for (const special_var &s : special_vars)
    *s.handle = s.text != nullptr ? string_var(s.name, s.text) : number_var(s.name, s.number);
  ENVIRON_var = install_var("ENVIRON", new_cell());
  for (char **e = environ; e != nullptr && *e != nullptr; e++) {
    const char *entry = *e;
    const char *eq = strchr(entry, '=');
    size_t name_len = eq ? static_cast<size_t>(eq - entry) : strlen(entry);
    const char *value = eq ? eq + 1 : "";
    put_element(ENVIRON_var, temp_string(entry, name_len), input_string(value));
  }
}

void init_argv(int first, int argc, char **argv, const char *name) {
  ARGV_var = install_var("ARGV", new_cell());
  put_element(ARGV_var, temp_number(0), input_string(name));
  int count = 0;
  for (int i = first; i < argc; i++) {
    count++;
    put_element(ARGV_var, temp_number(count), input_string(argv[i]));
  }
  ARGC_var = install_var("ARGC", new_number(1 + count));
}

const char *current_fs_chars() {
  node *fs = string_of(FS_var->held_value);
  return fs->string_length == 0 ? nullptr : fs->string;
}
