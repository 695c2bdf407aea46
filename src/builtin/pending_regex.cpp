// Placeholders for the regex routines match, sub and gsub call, until the engine exists.
#include "main/globals.h"
#include "regex/regex.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

// Weak definitions give way at link time to ordinary ones of the same names; building a pattern is
// fatal, a search gives -1, and just the folding test does real work.
__attribute__((weak)) bool regex_fold_wanted() {
  // A variable not yet created or without a value means no folding.
  if (IGNORECASE_var == nullptr || IGNORECASE_var->held_value == nullptr) return false;
  return number_of(IGNORECASE_var->held_value) != 0;
}
__attribute__((weak)) rx_pattern *make_regexp(node *, bool) { fatal_error("regular expressions are not built yet"); }
__attribute__((weak)) rx_pattern *regex_from_text(const char *, size_t, bool) {
  fatal_error("regular expressions are not built yet");
}
__attribute__((weak)) ptrdiff_t rx_search(rx_pattern *, const char *, size_t, size_t, size_t,
                                          rx_registers *) {
  return -1;
}
