// Placeholders for the regex routines the interpreter calls, until the engine exists.
#include "regex/regex.h"
#include "value/diag.h"

__attribute__((weak)) int rx_set_syntax(int) { return 0; }
__attribute__((weak)) bool regex_fold_wanted() { return false; }
__attribute__((weak)) rx_pattern *make_regexp(node *, bool) { fatal_error("regular expressions are not built yet"); }
__attribute__((weak)) rx_pattern *regex_from_text(const char *, size_t, bool) {
  fatal_error("regular expressions are not built yet");
}
__attribute__((weak)) ptrdiff_t rx_search(rx_pattern *, const char *, size_t, size_t, size_t, rx_registers *) {
  return -1;
}
