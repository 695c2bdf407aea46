// The syntax-error report: the line being scanned, a marker under the lexer's position, the message.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "parse/lex.h"
#include "parse/parse.h"
#include "value/diag.h"

int syntax_error_count = 0;

void syntax_error(const char *format, ...) {
  syntax_error_count++;
  static char nothing[1] = "";
  char *first = line_start ? line_start : nothing;
  char *pos = lex_pos ? lex_pos : nothing;
  if (*pos == '\n' && pos != first) pos--;
  char *start = pos;
  while (start != first && *start != '\n') start--;
  if (start != first) start++;
  // a NUL ends the context even inside the line: the context is printed as text
  char *end = pos;
  while (*end != '\0' && *end != '\n') end++;
  // a start past the position (the position on a newline) gives an empty context
  int length = end > start ? static_cast<int>(end - start) : 0;
  message("syntax error near line %zu:\n%.*s", program_line, length, start);
  for (char *p = start; p <= pos; p++) fputc(*p == '\t' ? '\t' : ' ', stderr);
  fputs("^ ", stderr);
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  exit(1);
}
