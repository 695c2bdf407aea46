// Placeholders for the field and redirection routines the built-ins call, until they exist.
#include <cstdio>

#include "io/fields.h"
#include "io/redirect.h"
#include "value/diag.h"
#include "value/node.h"

// Weak definitions give way at link time to ordinary ones of the same names; field access,
// splitting and redirecting stop with a fatal error, while installing a record does nothing and a
// stream lookup gives null.
__attribute__((weak)) node **field_table = nullptr;
__attribute__((weak)) int record_text_current = 1;

__attribute__((weak)) node **field_slot(size_t, bool) { fatal_error("fields are not built yet"); }
__attribute__((weak)) void install_record(const char *, size_t) {}
__attribute__((weak)) size_t split_fields(size_t, const char **, size_t, const char *,
                                          field_store_fn, node *) {
  fatal_error("field splitting is not built yet");
}
__attribute__((weak)) redir *redirect(node *, int *) { fatal_error("redirections are not built yet"); }
__attribute__((weak)) FILE *redir_stream(redir *) { return nullptr; }
// The second flush runs even when the first fails, so the result is 0, 1 or 2.
__attribute__((weak)) int flush_all_output() {
  int failures = 0;
  if (fflush(stdout) != 0) failures++;
  if (fflush(stderr) != 0) failures++;
  return failures;
}
