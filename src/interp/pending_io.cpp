// Placeholders for the field, input and redirection routines the interpreter calls, until they exist.
#include <cstdio>

#include "io/fields.h"
#include "io/input.h"
#include "io/redirect.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

static node *stand_in_fields[1];
// Weak, as are the functions below: an ordinary definition of the same name replaces it at link
// time without a clash.
__attribute__((weak)) node **field_table = stand_in_fields;
__attribute__((weak)) int record_text_current = 1;

__attribute__((weak)) void init_fields() { stand_in_fields[0] = null_string_node; }
__attribute__((weak)) void install_record(const char *, size_t) {}
// Slot 0 is the whole table here, so another number is refused before it could index past the
// array. The slot is filled on first use if init_fields has not run, so the caller does not find a
// null value in it.
__attribute__((weak)) node **field_slot(size_t n, bool) {
  if (n != 0) fatal_error("fields are not built yet");
  if (stand_in_fields[0] == nullptr) stand_in_fields[0] = null_string_node;
  return &stand_in_fields[0];
}
__attribute__((weak)) void process_input() {}
__attribute__((weak)) int close_all_redirs() { return 0; }
__attribute__((weak)) node *getline_op(node *) { fatal_error("getline is not built yet"); }
__attribute__((weak)) redir *redirect(node *, int *) { fatal_error("redirections are not built yet"); }
__attribute__((weak)) FILE *redir_stream(redir *) { return nullptr; }
