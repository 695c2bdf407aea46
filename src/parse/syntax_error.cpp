// The syntax-error report: the line being scanned, a marker under the lexer's position, the message.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "main/globals.h"
#include "parse/lex.h"
#include "parse/parse.h"
#include "value/diag.h"

int syntax_error_count = 0;

// While the parser reports, a -f file being read is the program position of
// the message; the command-line program has none.
static void set_parse_position(size_t line) {
  if (temp_program || source_index < 0 || source_index > last_program_file) return;
  current_source_line = line;
  current_source_file = program_files[source_index];
}

static void clear_parse_position() {
  current_source_line = 0;
  current_source_file = nullptr;
}

void parse_message(const char *format, ...) {
  set_parse_position(program_line);
  va_list args;
  va_start(args, format);
  report_message("", format, args);
  va_end(args);
  clear_parse_position();
}

void syntax_error(const char *format, ...) {
  syntax_error_count++;
  static char nothing[1] = "";
  char *first = line_start ? line_start : nothing;
  char *pos = lex_pos ? lex_pos : nothing;
  size_t line = program_line;
  char *start, *end;
  if (lexer_at_end() && *pos == '\0' && pos != first && pos[-1] == '\n') {
    // the text is used up, its final newline counted: the context is the
    // last line, the marker just past its end, as when there is no newline
    pos--;
    end = pos;
    start = pos;
    while (start != first && start[-1] != '\n') start--;
    if (line > 1) line--;
  } else {
    if (*pos == '\n' && pos != first) pos--;
    start = pos;
    while (start != first && *start != '\n') start--;
    if (start != first) start++;
    // a NUL ends the context even inside the line: the context is printed as text
    end = pos;
    while (*end != '\0' && *end != '\n') end++;
  }
  // a start past the position (the position on a newline) gives an empty context
  int length = end > start ? static_cast<int>(end - start) : 0;
  set_parse_position(line);
  message("syntax error near line %zu:\n%.*s", line, length, start);
  for (char *p = start; p <= pos; p++) fputc(*p == '\t' ? '\t' : ' ', stderr);
  fputs("^ ", stderr);
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  exit(1);
}
