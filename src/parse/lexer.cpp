// The lexical analyser: reads the program sources a whole line at a time and hands out tokens.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "main/dialect.h"
#include "main/globals.h"
#include "parse/grammar.hpp"
#include "parse/lex.h"
#include "parse/parse.h"
#include "value/diag.h"

static_assert(FUNC_CALL == 258 && NAME == 259 && REGEXP == 260 && YSTRING == 261 && ERROR == 262 &&
              INCDEC == 263 && NUMBER == 264 && RELOP == 265 && APPEND_OP == 266 &&
              ASSIGNOP == 267 && MATCHOP == 268 && NEWLINE == 269 && CONCAT_OP == 270);
static_assert(LEX_BEGIN == 271 && LEX_END == 272 && LEX_IF == 273 && LEX_ELSE == 274 &&
              LEX_RETURN == 275 && LEX_DELETE == 276 && LEX_WHILE == 277 && LEX_DO == 278 &&
              LEX_FOR == 279 && LEX_BREAK == 280 && LEX_CONTINUE == 281 && LEX_PRINT == 282 &&
              LEX_PRINTF == 283);
static_assert(LEX_NEXT == 284 && LEX_EXIT == 285 && LEX_FUNCTION == 286 && LEX_GETLINE == 287 &&
              LEX_SUB == 288 && LEX_MATCH == 289 && LEX_IN == 290 && LEX_AND == 291 &&
              LEX_OR == 292 && INCREMENT == 293 && DECREMENT == 294 && LEX_BUILTIN == 295 &&
              UNARY == 296 && LEX_NEXTFILE == 297 &&
              DIVIDE_ASSIGN == 298 && MATCH_SLASH == 299 && LEX_IN_LOW == 300);

size_t program_line = 1;
bool regex_wanted = false;
const char *regex_text = nullptr;
size_t regex_text_length = 0;
char *line_start = nullptr;
char *lex_pos = nullptr;
long source_index = -1;

static FILE *source_stream = nullptr;
// the current line, grown to hold any line whole; lines are read into the
// spare buffer first, so that the last line stays in view after the end
static char *line_buffer = nullptr;
static size_t line_capacity = 0;
static char *spare_buffer = nullptr;
static size_t spare_capacity = 0;
// one past the last character read: a NUL before it is a character of the text
static char *line_end = nullptr;
static bool brace_newline_sent = false;
// the "/" that closes a regular expression comes back as "/" whatever follows it
static bool regex_close_pending = false;
static std::string regex_buffer;
static std::string string_buffer;
// the token yylex returned last
static int last_token = 0;

static void empty_line() {
  if (line_buffer == nullptr) {
    line_capacity = 128;
    line_buffer = static_cast<char *>(alloc_or_die(line_capacity, "yylex"));
  }
  line_buffer[0] = '\0';
  line_start = lex_pos = line_end = line_buffer;
}

void lexer_reset() {
  if (source_stream != nullptr && source_stream != stdin) fclose(source_stream);
  source_stream = nullptr;
  source_index = -1;
  program_line = 1;
  regex_wanted = false;
  regex_close_pending = false;
  brace_newline_sent = false;
  last_token = 0;
  empty_line();
}

static void open_next_source() {
  source_index++;
  const char *name = program_files[source_index];
  source_stream = open_source(name);
  if (source_stream == nullptr) fatal_error("cannot open `%s' for reading (%s)", name, strerror(errno));
  empty_line();
  program_line = 1;  // lines are counted within each source
  // the copy of a command-line program goes as soon as it is open
  if (temp_program && source_index == 0) unlink(name);
}

// Standard input is left open at its end: closing descriptor 0 would hand
// its number to the next file opened, which would then pass for standard input.
static void close_source() {
  if (source_stream != stdin) fclose(source_stream);
  source_stream = nullptr;
}

// Read the next whole line into line_buffer, moving on to the next source at
// the end of one.  False when every source is used up.
static bool read_line() {
  if (source_index < 0) {
    if (last_program_file < 0) return false;
    open_next_source();
  }
  for (;;) {
    if (source_stream != nullptr) {
      errno = 0;
      ssize_t n = getline(&spare_buffer, &spare_capacity, source_stream);
      if (n > 0) {
        std::swap(line_buffer, spare_buffer);
        std::swap(line_capacity, spare_capacity);
        line_start = lex_pos = line_buffer;
        line_end = line_buffer + n;
        return true;
      }
      if (ferror(source_stream)) {
        int e = errno;
        fatal_error("error reading program file `%s' (%s)", program_files[source_index],
                    strerror(e));
      }
      close_source();
    }
    if (source_index >= last_program_file) return false;
    open_next_source();
  }
}

static bool used_up() { return *lex_pos == '\0' && lex_pos >= line_end; }

static bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
static bool is_digit(int c) { return c >= '0' && c <= '9'; }

[[noreturn]] static void invalid_char(char c) {
  syntax_error("Invalid char '%c' in expression\n", c);
}

// after "&&" and "||": white space, newlines and comments up to the end of the line
static void skip_after_logical() {
  for (;;) {
    char c = *lex_pos;
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r') {
      lex_pos++;
    } else if (c == '\n') {
      lex_pos++;
      program_line++;
    } else if (c == '#') {
      while (*lex_pos != '\n' && lex_pos < line_end) lex_pos++;
    } else {
      return;
    }
  }
}

// The length of a line break at p: a newline, or a carriage return and a
// newline (program text saved with CRLF line ends); 0 for anything else.
static size_t line_break_at(const char *p) {
  if (p[0] == '\n') return 1;
  return p[0] == '\r' && p[1] == '\n' ? 2 : 0;
}

// a carriage return that ends the line counts as white space
static bool blank_at(const char *p) {
  return *p == ' ' || *p == '\t' || (*p == '\r' && (p[1] == '\n' || p + 1 >= line_end));
}

static int scan_string() {
  char *p = lex_pos;  // just after the opening quote
  // a string continued with backslash-newline is collected in string_buffer;
  // piece is where the part not yet collected begins
  bool joined = false;
  char *piece = p;
  for (;;) {
    char c = *p;
    if (c == '"') break;
    if (c == '\n') {
      lex_pos = p + 1;
      syntax_error("unterminated string");
    }
    if (c == '\0') {  // the text ends without its closing quote, or holds a NUL byte
      lex_pos = p;
      return ERROR;
    }
    if (c == '\\') {
      if (p[1] == '\0') {
        lex_pos = p + 1;
        if (p + 1 >= line_end) syntax_error("unterminated string");
        return ERROR;  // a NUL byte is no character of a string
      }
      if (size_t n = line_break_at(p + 1)) {  // the string goes on on the next line
        if (!joined) string_buffer.clear();
        joined = true;
        string_buffer.append(piece, static_cast<size_t>(p - piece));
        program_line++;
        lex_pos = p + 1 + n;
        if (!read_line()) syntax_error("unterminated string");
        p = piece = lex_pos;
        continue;
      }
      p += 2;
      continue;
    }
    p++;
  }
  if (joined) {
    string_buffer.append(piece, static_cast<size_t>(p + 1 - piece));  // with the closing quote
    token_value.text = string_buffer.data();
  } else {
    token_value.text = lex_pos;
  }
  lex_pos = p + 1;
  return YSTRING;
}

static int scan_regex() {
  regex_wanted = false;
  regex_buffer.clear();
  char *p = lex_pos;
  for (;;) {
    char c = *p;
    if (c == '/') break;
    if (c == '\n') {
      program_line++;
      lex_pos = p;
      syntax_error("unterminated regexp");
    }
    if (c == '\0' && p >= line_end) {  // the source ends inside the literal
      lex_pos = p;
      syntax_error("unterminated regexp");
    }
    if (c == '\\') {
      if (p[1] == '\0' && p + 1 >= line_end) {
        lex_pos = p + 1;
        syntax_error("unterminated regexp ends with \\");
      }
      if (size_t n = line_break_at(p + 1)) {  // the literal goes on on the next line
        program_line++;
        lex_pos = p + 1 + n;
        if (!read_line()) syntax_error("unterminated regexp");
        p = lex_pos;
        continue;
      }
      regex_buffer.append(p, 2);
      p += 2;
      continue;
    }
    regex_buffer.push_back(c);
    p++;
  }
  lex_pos = p;
  regex_close_pending = true;
  regex_text = regex_buffer.c_str();
  regex_text_length = regex_buffer.size();
  token_value.text = const_cast<char *>(regex_text);
  return REGEXP;
}

static int scan_number(char *start) {
  char *p = start;
  if (*p == '-') p++;
  bool seen_dot = false, seen_exponent = false;
  for (;;) {
    char c = *p;
    if (is_digit(c)) {
      p++;
    } else if (c == '.' && !seen_dot) {
      seen_dot = true;
      p++;
    } else if ((c == 'e' || c == 'E') && !seen_exponent) {
      seen_exponent = true;
      p++;
      if (*p == '+' || *p == '-') p++;
    } else {
      break;
    }
  }
  // convert the token's own text only: what follows it is not part of it
  std::string text(start, p);
  token_value.number = atof(text.c_str());
  lex_pos = p;
  return NUMBER;
}

static int scan_name(char *start) {
  char *p = start;
  while (is_letter(*p) || is_digit(*p)) p++;
  size_t len = static_cast<size_t>(p - start);
  char *name = static_cast<char *>(alloc_or_die(len + 1, "yylex"));
  memcpy(name, start, len);
  name[len] = '\0';
  lex_pos = p;
  const keyword *k = find_keyword(name);
  if (k != nullptr && !(k->not_in_strict && !rules.case_functions)) {
    free(name);
    if (k->token == LEX_BUILTIN)
      token_value.routine = k->routine;
    else
      token_value.kind = k->kind;
    if (k->token == LEX_IN && rules.in_below_matches) return LEX_IN_LOW;
    return k->token;
  }
  token_value.text = name;
  return *p == '(' ? FUNC_CALL : NAME;
}

// the token for c, whose first character has been consumed
static int token_with_value(int token, int kind) {
  token_value.kind = kind;
  return token;
}

static bool next_is(char c) {
  if (*lex_pos != c) return false;
  lex_pos++;
  return true;
}

static int scan_operator(char c) {
  switch (c) {
    case '!':
      if (next_is('=')) return token_with_value(RELOP, N_cmp_ne);
      if (next_is('~')) return token_with_value(MATCHOP, N_regex_nomatch);
      return token_with_value('!', 0);
    case '%':
      if (next_is('=')) return token_with_value(ASSIGNOP, N_store_remainder);
      return token_with_value('%', 0);
    case '&':
      if (next_is('&')) {
        skip_after_logical();
        return token_with_value(LEX_AND, N_logical_and);
      }
      return ERROR;
    case '*':
      if (next_is('=')) return token_with_value(ASSIGNOP, N_store_multiply);
      if (lex_pos[0] == '*' && lex_pos[1] == '=') {
        lex_pos += 2;
        return token_with_value(ASSIGNOP, N_store_power);
      }
      if (next_is('*')) return token_with_value('^', 0);
      return token_with_value('*', 0);
    case '+':
      if (next_is('=')) return token_with_value(ASSIGNOP, N_store_add);
      if (next_is('+')) return token_with_value(INCREMENT, 0);
      return token_with_value('+', 0);
    case '-': {
      if (next_is('=')) return token_with_value(ASSIGNOP, N_store_subtract);
      if (next_is('-')) return token_with_value(DECREMENT, 0);
      char *minus = lex_pos - 1;
      if (rules.signed_number_tokens && (is_digit(*lex_pos) || *lex_pos == '.')) {
        char before = minus == line_start ? ' ' : minus[-1];
        if (before == ' ' || before == '\t' || before == ',' || before == '\n')
          return scan_number(minus);
      }
      return token_with_value('-', 0);
    }
    case '/':
      // right after a match operator "/" opens a regex literal, which may begin with "="
      if (last_token == MATCHOP) return token_with_value(MATCH_SLASH, 0);
      // a token of its own: where a regex literal may start, "/=" starts one
      if (next_is('=')) return token_with_value(DIVIDE_ASSIGN, N_store_divide);
      return token_with_value('/', 0);
    case '<':
      if (next_is('=')) return token_with_value(RELOP, N_cmp_le);
      return token_with_value('<', N_cmp_lt);
    case '=':
      if (next_is('=')) return token_with_value(RELOP, N_cmp_eq);
      return token_with_value(ASSIGNOP, N_store);
    case '>':
      if (next_is('=')) return token_with_value(RELOP, N_cmp_ge);
      if (next_is('>')) return token_with_value(APPEND_OP, N_out_append);
      return token_with_value('>', N_cmp_gt);
    case '^':
      if (next_is('=')) return token_with_value(ASSIGNOP, N_store_power);
      return token_with_value('^', 0);
    case '|':
      if (next_is('|')) {
        skip_after_logical();
        return token_with_value(LEX_OR, N_logical_or);
      }
      return token_with_value('|', 0);
    case '~':
      return token_with_value(MATCHOP, N_regex_match);
    default:
      invalid_char(c);
  }
}

static int next_token();

int yylex() {
  last_token = next_token();
  return last_token;
}

static int next_token() {
  if (lex_pos == nullptr) empty_line();
  for (;;) {
    if (used_up() && !read_line()) {
      // the text ends right after the "/" that opens a regular expression
      if (regex_wanted) syntax_error("unterminated regexp");
      return 0;
    }
    if (regex_close_pending) {
      regex_close_pending = false;
      lex_pos++;
      return token_with_value('/', 0);
    }
    if (regex_wanted) return scan_regex();
    if (*lex_pos == '\n') {
      lex_pos++;
      program_line++;
      return NEWLINE;
    }
    while (blank_at(lex_pos)) lex_pos++;
    char *start = lex_pos;
    char c = *lex_pos++;
    switch (c) {
      case '\0':
        if (start < line_end) invalid_char(c);  // a NUL byte inside the line
        lex_pos = start;
        continue;
      case '\n':
        program_line++;
        return NEWLINE;
      case '#':
        while (*lex_pos != '\n' && lex_pos < line_end) lex_pos++;
        continue;
      case '\\':
        if (size_t n = line_break_at(lex_pos)) {
          lex_pos += n;
          program_line++;
          continue;
        }
        invalid_char(c);
      case '"':
        return scan_string();
      case '$': case '(': case ')': case ',': case ':': case ';': case '?': case '[': case ']':
      case '{':
        return token_with_value(c, 0);
      case '}':
        if (!brace_newline_sent) {
          brace_newline_sent = true;
          lex_pos = start;
          return token_with_value(NEWLINE, 0);
        }
        brace_newline_sent = false;
        return token_with_value('}', 0);
      default:
        break;
    }
    if (is_digit(c) || c == '.') return scan_number(start);
    if (is_letter(c)) return scan_name(start);
    return scan_operator(c);
  }
}

bool lexer_at_end() { return source_stream == nullptr && source_index >= last_program_file; }
