// Diagnostics: every message about a problem, with the input and program positions.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "main/dialect.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

void (*fatal_cleanup_hook)() = nullptr;

void report_message(const char *label, const char *format, va_list args) {
  fprintf(stderr, "%s: %s ", invocation_name ? invocation_name : "yawk", label);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  if (FNR_var != nullptr && FNR_var->held_value != nullptr) {
    node *fnr = FNR_var->held_value;
    double x = number_of(fnr);
    long line = std::isfinite(x) && x > -9.2e18 && x < 9.2e18 ? static_cast<long>(x) : 0;
    if (line != 0) fprintf(stderr, " input line number %ld", line);
  }
  if (FILENAME_var != nullptr && FILENAME_var->held_value != nullptr) {
    node *name = FILENAME_var->held_value;
    if (name->flags & F_STRING) {
      // (an empty name stands for none where FILENAME starts empty)
      bool none = strcmp(name->string, "-") == 0 || (!rules.filename_in_begin && name->string_length == 0);
      if (!none) fprintf(stderr, ", file `%s'", name->string);
    }
  }
  fputc('\n', stderr);
  if (current_source_line != 0) fprintf(stderr, " source line number %zu", current_source_line);
  if (current_source_file != nullptr) fprintf(stderr, ", file `%s'", current_source_file);
  fputc('\n', stderr);
}

void message(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report_message("", format, args);
  va_end(args);
}

void warn(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report_message("warning:", format, args);
  va_end(args);
}

void fatal_error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report_message("fatal error:", format, args);
  va_end(args);
  if (fatal_cleanup_hook != nullptr) {
    void (*hook)() = fatal_cleanup_hook;
    fatal_cleanup_hook = nullptr;  // a fatal error inside the hook must not loop
    hook();
  }
  // the run is abandoned where it stands: streams are flushed as exit would,
  // but no exit handler or destructor runs over the half-finished state
  fflush(nullptr);
  _exit(1);
}

void *alloc_or_die(size_t size, const char *routine) {
  void *p = size < static_cast<size_t>(-1) / 2 ? malloc(size ? size : 1) : nullptr;
  if (p == nullptr) {
    int e = errno ? errno : ENOMEM;
    fatal_error("%s: %s: can't allocate memory (%s)", routine, "var", strerror(e));
  }
  return p;
}

void *realloc_or_die(void *p, size_t size, const char *routine) {
  void *q = realloc(p, size ? size : 1);
  if (q == nullptr) {
    int e = errno ? errno : ENOMEM;
    fatal_error("%s: %s: can't allocate memory (%s)", routine, "var", strerror(e));
  }
  return q;
}

void bail_out(int line, const char *file) {
  fatal_error("line %d, file: %s; bailing out", line, file);
}
