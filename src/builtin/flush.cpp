// fflush: writing out what is buffered for all output or for one named output.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "builtin/builtin.h"
#include "io/redirect.h"
#include "main/dialect.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

// A standard stream named as the special names name it, when no redirection has that name.
static FILE *standard_stream_named(const node *name) {
  if (rules.special_files == dev_names::none || memchr(name->string, '\0', name->string_length) != nullptr) return nullptr;
  if (strcmp(name->string, "/dev/stdout") == 0) return stdout;
  if (strcmp(name->string, "/dev/stderr") == 0) return stderr;
  return nullptr;
}

// fflush() flushes standard output, standard error and every output
// redirection; fflush(name) the output files and commands of that name.
// Returns 0, or -1 when the name is not open or a flush failed.
value do_fflush(node *args) {
  if (args == nullptr) return number_value(flush_all_output() == 0 ? 0 : -1);
  operand arg;
  fetch_arg1(args, arg);
  node *name = string_of(arg.get());
  int found = flush_output_named(name->string, name->string_length);
  if (found == 0) {
    if (FILE *stream = standard_stream_named(name)) {
      found = 1;
      if (fflush(stream) != 0) {
        if (stream == stdout)
          standard_output_failed(errno);
        else
          warn("error writing standard error.");
        found = -1;
      }
    }
  }
  return number_value(found == 1 ? 0 : -1);
}
