// The print statement and write_value, through which all statement output is written.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "builtin/builtin.h"
#include "interp/interp.h"
#include "io/fields.h"
#include "io/redirect.h"
#include "main/dialect.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

// Standard output going to a file or pipe is written in large blocks; a
// terminal keeps the C library's line buffering.
__attribute__((constructor)) static void buffer_standard_output() {
  // the C library would take the size only with a buffer given
  static char block[64 * 1024];
  if (!isatty(STDOUT_FILENO)) setvbuf(stdout, block, _IOFBF, sizeof block);
}

static void write_bytes(const char *s, size_t len, FILE *stream) {
  if (len == 0) return;
  size_t n = stream_write(s, len, stream);
  if (n == len) return;
  if (stream == stdout)
    standard_output_failed(errno);
  else
    warn("fwrite: %s", strerror(errno));
}

void write_value(node *value, FILE *stream) { write_bytes(value->string, value->string_length, stream); }

// a number's text for print
static void write_number(double x, FILE *stream) {
  char buf[128];
  size_t n = output_number_text(x, buf, sizeof buf);
  if (n < sizeof buf) {
    write_bytes(buf, n, stream);
    return;
  }
  std::string big(n + 1, '\0');
  output_number_text(x, big.data(), n + 1);
  write_bytes(big.data(), n, stream);
}

// a separator variable's text, converted to a string when it holds a number
static void write_separator(node *var, FILE *stream) {
  node *v = string_of(var->held_value);
  write_bytes(v->string, v->string_length, stream);
}

// The statement's stream now: an item's evaluation may have closed its
// redirection (close(), or a descriptor freed for another file); null then.
static FILE *stream_now(redir_token *target) {
  return target == nullptr ? stdout : redir_stream_now(*target);
}

void print_statement(node *tree) {
  FILE *stream = stdout;
  redir_token token = redir_token_of(nullptr);
  redir_token *target = nullptr;
  if (tree->right != nullptr) {
    int error = 0;
    redir *r = open_redirection(tree->right, &error);
    stream = r ? redir_stream(r) : nullptr;
    if (stream == nullptr) return;
    token = redir_token_of(r);
    target = &token;
  }
  node *cell = tree->left;
  if (cell == nullptr) {
    node *record = record_text_current ? field_table[0] : *field_slot(0, false);
    if (!(record->flags & F_STRING)) BAIL_OUT();
    write_value(record, stream);
    write_separator(ORS_var, stream);
    return;
  }
  for (; cell != nullptr; cell = cell->right) {
    operand v = operand_value(cell->left);
    if (rules.convfmt && (v->flags & F_NUMVAL)) {
      // a number prints with OFMT, whatever string it has for other uses
      stream = stream_now(target);
      if (stream != nullptr) write_number(number_of(v.get()), stream);
      if (cell->right != nullptr && stream != nullptr) write_separator(OFS_var, stream);
      continue;
    }
    string_of(v.get());
    stream = stream_now(target);
    if (stream != nullptr) write_value(v.get(), stream);
    if (cell->right != nullptr && stream != nullptr) write_separator(OFS_var, stream);
  }
  if (stream != nullptr) write_separator(ORS_var, stream);
}
