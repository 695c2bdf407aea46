// The walk over the input operands, the main record loop and the getline forms.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/dialect.h"
#include "main/options.h"
#include "array/array.h"
#include "interp/interp.h"
#include "io/fields.h"
#include "io/input.h"
#include "io/redirect.h"
#include "io/skip.h"
#include "main/globals.h"
#include "parse/symtab.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

inbuf *current_input = nullptr;
int suppress_record_count = 0;
// suppress_record_count's value for a read that counts in NR but not FNR
constexpr int COUNT_NR_ONLY = 2;

static size_t argv_index = 1;
static size_t file_operands_seen = 0;
static char no_text[1] = "";

// The integer part of ARGC now (a program may change it at any time).
static double argc_now() {
  double x = number_of(ARGC_var->held_value);
  return std::isnan(x) ? 0 : std::trunc(x);
}

// An operand "name=value": the variable gets the bytes after the first "=" as a string.
static void assign_operand(const char *text, const char *eq) {
  size_t n = static_cast<size_t>(eq - text);
  char *name = static_cast<char *>(alloc_or_die(n + 1, "nextfile"));
  memcpy(name, text, n);
  name[n] = '\0';
  node *var = variable_node(name);
  free(name);
  node *cell = get_lvalue(var, true);
  const char *value = eq + 1;
  if (rules.operand_escapes) {
    put_value(cell, assignment_value(value));
    return;
  }
  node *v = new_string(value, strlen(value));
  v->flags |= F_STRNUM;
  put_value(cell, made_temporary(v));
}

handed assignment_value(const char *text) {
  std::string quoted;
  for (const char *p = text; *p != '\0'; p++) {
    if (*p == '\\' && p[1] != '\0') {
      quoted += p[0];
      quoted += p[1];
      p++;
    } else if (*p == '\\') {
      quoted += "\\\\";
    } else if (*p == '"') {
      quoted += "\\\"";
    } else {
      quoted += *p;
    }
  }
  quoted += '"';
  node *v = new_string(quoted.c_str(), DECODE_CONSTANT);
  v->flags |= F_STRNUM;
  return made_temporary(v);
}

// NR and FNR count on in place while they hold plain numbers (a number is
// copied, never shared); their text is made only when a program reads it.
[[gnu::noinline]] static void count_in_slowly(node *v) { store_number(v, number_of(v) + 1); }

[[gnu::always_inline]] static inline void count_in(node *var) {
  node *v = var->held_value;
  if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL)) {
    v->number += 1;
    return;
  }
  count_in_slowly(v);
}

static void count_record() {
  count_in(NR_var);
  if (suppress_record_count != COUNT_NR_ONLY) count_in(FNR_var);
}

// Whether adding n to var's number at once gives what n additions of 1
// would: an integer, far enough from where doubles stop being exact.
static bool counts_at_once(node *var) {
  node *v = var->held_value;
  if ((v->flags & (F_NUMBER | F_NUMVAL)) != (F_NUMBER | F_NUMVAL)) return false;
  double x = v->number;
  return x == std::trunc(x) && std::fabs(x) < 0x1p52;
}

static void count_many(node *var, size_t n) {
  node *v = var->held_value;
  if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL)) {
    v->number += static_cast<double>(n);
    return;
  }
  store_number(v, v->number + static_cast<double>(n));
}

// Pass over the records of in that no main rule can match, counting them.
static void skip_records(inbuf *in) {
  if (skip_paused()) return;
  if (!counts_at_once(NR_var) || !counts_at_once(FNR_var)) return;
  size_t n = skip_unmatchable_records(in);
  if (n == 0) return;
  count_many(NR_var, n);
  count_many(FNR_var, n);
}

inbuf *nextfile() {
  if (current_input != nullptr) {
    if (current_input->buf_count != -1) return current_input;
    // used up, and not the main loop's to close: nobody reads it again
    inbuf_close(current_input);
    current_input = nullptr;
  }
  int fd = -1;
  const char *name = nullptr;
  while (static_cast<double>(argv_index) < argc_now()) {
    node *arg = string_of(assoc_lookup(ARGV_var, operand(temp_number(static_cast<double>(argv_index))).get()));
    argv_index++;
    const char *text = arg->string;
    if (arg->string_length == 0) continue;
    const char *eq = strchr(text, '=');
    if (eq != nullptr && (!rules.operand_escapes || is_assignment_word(text))) {
      assign_operand(text, eq);
      continue;
    }
    file_operands_seen++;
    name = text;
    if (strcmp(text, "-") == 0) {
      fd = 0;
    } else {
      fd = open(text, O_RDONLY | O_CLOEXEC);
      if (fd == -1) fatal_error("cannot open file `%s' for reading (%s)", text, strerror(errno));
      // a directory opens but cannot be read: say so rather than read nothing
      struct stat st;
      if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        fatal_error("cannot open file `%s' for reading (%s)", text, strerror(EISDIR));
    }
    node *name = new_string(text, arg->string_length);
    name->flags |= F_STRNUM;
    put_value(FILENAME_var->held_value, made_temporary(name));
    store_number(FNR_var->held_value, 0);
    break;
  }
  if (fd == -1 && file_operands_seen == 0) {
    file_operands_seen = 1;
    fd = 0;
  }
  if (fd == -1) return nullptr;
  current_input = inbuf_open(fd, name);
  return current_input;
}

void skip_current_input() {
  if (current_input == nullptr) return;
  bool at_end = current_input->buf_count == -1;
  inbuf_close(current_input);
  current_input = nullptr;
  // what follows sees the file as ended here: the record is empty, as after
  // the last read of a file
  if (!at_end) {
    record_from_input = true;
    install_record(no_text, 0);
  }
}

int next_record(inbuf *in) {
  const char *text = record_text;
  ptrdiff_t len = read_record(&text, in);
  if (len < 0) {
    // the last record stays; closing the input keeps it out of the buffers
    if (rules.record_kept_in_end) return 1;
    record_from_input = true;
    install_record(no_text, 0);
    return 1;
  }
  record_text = text;
  if (suppress_record_count != 1) count_record();
  record_from_input = true;
  install_record(text, static_cast<size_t>(len));
  return 0;
}

void process_input() {
  plan_record_skipping();
  while (nextfile() != nullptr) {
    process_file(current_input);
    if (exit_pending) break;
  }
}

void process_file(inbuf *in) {
  // a plain getline in a rule may move the main input on to the next operand:
  // the loop follows it there
  while (current_input != nullptr) {
    in = current_input;
    if (record_skipping) skip_records(in);
    if (next_record(in) != 0) break;
    if (run_main_rules() == 0) break;
  }
  if (current_input != nullptr) {
    inbuf_close(current_input);
    current_input = nullptr;
  }
}

double getline_op(node *tree) {
  inbuf *in;
  redir_token token = redir_token_of(nullptr);
  if (tree->right == nullptr) {
    in = nextfile();
    if (in == nullptr) return (0);
  } else {
    int error = 0;
    redir *r = open_redirection(tree->right, &error);
    in = redir_input(r);
    if (in == nullptr) return (-1);
    token = redir_token_of(r);
    // a command's records count in NR where the dialect says so
    suppress_record_count = rules.command_getline_counts_nr && tree->right->kind == N_in_command ? COUNT_NR_ONLY : 1;
  }
  double result;
  if (tree->left == nullptr) {
    result = (next_record(in) == 0 ? 1 : 0);
  } else {
    long target_field;
    node *cell = get_lvalue(tree->left, true, &target_field);
    // resolving the variable may have run a function that closed the input
    // (close(), or a plain getline that moved the main input on)
    if (tree->right != nullptr)
      in = redir_input_now(token);
    else if (in != current_input)
      in = nextfile();
    if (in == nullptr) {
      suppress_record_count = 0;
      return (tree->right != nullptr ? -1 : 0);
    }
    // the read may reuse the buffer $0 still lies in
    keep_record_outside(in->buf_start, in->buf_size);
    keep_record_outside(in->spill_buf, in->spill_size);
    const char *text;
    ptrdiff_t len = read_record(&text, in);
    if (len < 0) {
      result = (0);
    } else {
      if (suppress_record_count != 1) count_record();
      node *v = new_string(text, static_cast<size_t>(len));
      v->flags |= F_STRNUM;
      put_value(cell, made_temporary(v));
      if (target_field == 0) install_record(cell->string, cell->string_length);
      result = (1);
    }
  }
  suppress_record_count = 0;
  return result;
}
