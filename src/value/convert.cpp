// Value constructors and the conversions between numbers and strings.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "main/dialect.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/text.h"
#include "value/value.h"

node *new_number(double x) {
  node *n = newnode(N_value);
  n->number = x;
  n->string = nullptr;
  n->string_length = 0;
  n->flags = F_OWNED | F_NUMBER | F_NUMVAL;
  return n;
}

handed temp_number(double x) {
  node *n = new_number(x);
  n->flags |= F_TEMPORARY;
  return operand(n);
}

// copy s[0..len) into a text block; the copied text names the failure
static char *copy_text(const char *s, size_t len) { return text_copy(s, len, nullptr); }

node *new_string(const char *s, size_t len) {
  node *n = newnode(N_value);
  if (len == DECODE_CONSTANT) {
    // the constant runs up to its closing quote: decode a copy of just that
    size_t end = 0;
    while (s[end] != '\0' && s[end] != '"') end += (s[end] == '\\' && s[end + 1] != '\0') ? 2 : 1;
    if (s[end] == '"') end++;
    char *text = copy_text(s, end);
    len = decode_string_constant(text);
    text[len] = '\0';
    n->string = text;
  } else {
    n->string = copy_text(s, len);
  }
  n->string_length = len;
  n->number = 0;
  n->flags = F_OWNED | F_STRING;
  return n;
}

handed temp_string(const char *s, size_t len) {
  node *n = new_string(s, len);
  n->flags |= F_TEMPORARY;
  return operand(n);
}

static int hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t decode_string_constant(char *text) {
  char *in = text, *out = text;
  for (;;) {
    char c = *in++;
    if (c == '\0') BAIL_OUT();
    if (c == '"') break;
    if (c != '\\') {
      *out++ = c;
      continue;
    }
    c = *in++;
    switch (c) {
      case '\0':
        BAIL_OUT();
      case '"':
      case '\'':
      case '\\':
        *out++ = c;
        break;
      case 'a':
      case 'v':
        if (!rules.bell_vtab_escape) {
          *out++ = '\\';
          *out++ = c;
        } else {
          *out++ = c == 'a' ? '\a' : '\v';
        }
        break;
      case 'b': *out++ = '\b'; break;
      case 'f': *out++ = '\f'; break;
      case 'n': *out++ = '\n'; break;
      case 'r': *out++ = '\r'; break;
      case 't': *out++ = '\t'; break;
      case 'x':
        if (!rules.hex_escape) {
          *out++ = '\\';
          *out++ = 'x';
        } else {
          unsigned value = 0;
          while (hex_value(static_cast<unsigned char>(*in)) >= 0)
            value = value * 16 + static_cast<unsigned>(hex_value(static_cast<unsigned char>(*in++)));
          *out++ = static_cast<char>(value & 0xff);
        }
        break;
      default:
        if (c >= '0' && c <= '7') {
          unsigned value = static_cast<unsigned>(c - '0');
          for (int i = 0; i < 2 && *in >= '0' && *in <= '7'; i++)
            value = value * 8 + static_cast<unsigned>(*in++ - '0');
          *out++ = static_cast<char>(value & 0xff);
        } else {
          *out++ = '\\';
          *out++ = c;
        }
        break;
    }
  }
  return static_cast<size_t>(out - text);
}

// the longest decimal prefix after blanks and tabs; 0 when there is none
double string_to_number(const char *s, size_t len) {
  size_t i = 0;
  while (i < len && (s[i] == ' ' || s[i] == '\t')) i++;
  size_t start = i;
  if (i < len && (s[i] == '+' || s[i] == '-')) i++;
  size_t digits = 0, fraction = 0;
  uint64_t mantissa = 0;
  while (i < len && s[i] >= '0' && s[i] <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(s[i++] - '0'), digits++;
  if (i < len && s[i] == '.') {
    i++;
    while (i < len && s[i] >= '0' && s[i] <= '9')
      mantissa = mantissa * 10 + static_cast<uint64_t>(s[i++] - '0'), digits++, fraction++;
  }
  if (digits == 0) return 0;
  bool exponent = i < len && (s[i] == 'e' || s[i] == 'E');
  if (!exponent && digits <= 15) {
    // digits and the power of ten are exact doubles: one division rounds as strtod does
    static constexpr double powers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double x = static_cast<double>(mantissa) / powers[fraction];
    return s[start] == '-' ? -x : x;
  }
  if (exponent) {
    size_t j = i + 1;
    if (j < len && (s[j] == '+' || s[j] == '-')) j++;
    if (j < len && s[j] >= '0' && s[j] <= '9') {
      while (j < len && s[j] >= '0' && s[j] <= '9') j++;
      i = j;
    }
  }
  // strtod on a bounded copy: the text need not be terminated where the prefix ends
  char small[64];
  size_t n = i - start;
  if (n < sizeof small) {
    memcpy(small, s + start, n);
    small[n] = '\0';
    return strtod(small, nullptr);
  }
  std::string big(s + start, n);
  return strtod(big.c_str(), nullptr);
}

// The conversions below are written once for both forms of a value: a value
// node and a value record have the same fields.

template <class V>
static double convert_to_number(V &n) {
  n.number = (n.flags & F_STRING) ? string_to_number(n.string, n.string_length) : 0;
  n.flags |= F_NUMBER;
  if ((n.flags & F_STRING) && owns_text(n)) header_of(n.string)->number_known = 1;
  return n.number;
}

double to_number(node *n) { return convert_to_number(*n); }
double to_number(value &v) { return convert_to_number(v); }
void take_sharers_number(node &n) { convert_to_number(n); }
void take_sharers_number(value &v) { convert_to_number(v); }

static const char *const digit_text[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// the current text of a format variable (OFMT, CONVFMT), or "%.6g" before the
// variable exists
static const char *format_text(node *var) {
  static bool converting = false;
  if (var == nullptr || var->held_value == nullptr || converting) return "%.6g";
  // a number stored in the variable is itself converted under the default format
  converting = true;
  node *v = string_of(var->held_value);
  converting = false;
  return v->string;
}

static const char *ofmt_text() { return format_text(OFMT_var); }

// CONVFMT's generation: a count of the changes of its text seen so far, taken
// as the stamp of a conversion made now (CONV_STAMP_UNKNOWN once the count no
// longer fits, or while CONVFMT holds a number: its text is not at hand).
static uint32_t convfmt_generation = 0;
static std::string convfmt_seen = "%.6g";

static uint8_t convfmt_stamp() {
  node *v = CONVFMT_var != nullptr ? CONVFMT_var->held_value : nullptr;
  if (v == nullptr || (v->flags & (F_STRING | F_NUMVAL)) != F_STRING) return CONV_STAMP_UNKNOWN;
  const char *fmt = v->string;
  if (strcmp(fmt, convfmt_seen.c_str()) != 0) {
    convfmt_seen = fmt;
    convfmt_generation++;
  }
  return convfmt_generation < CONV_STAMP_EXACT ? static_cast<uint8_t>(convfmt_generation) : CONV_STAMP_UNKNOWN;
}

// whether x converts without any format: integral and exact
static bool exact_integral(double x) {
  return x >= -9007199254740992.0 && x <= 9007199254740992.0 && std::trunc(x) == x;
}

// How one OFMT text is used: a checked copy that takes exactly one argument of a
// known type, so that a format like "%s" or "%d%d" cannot misread the stack.
struct ofmt_plan {
  std::string source;  // the OFMT text this plan was made from
  std::string format;  // the checked format
  char arg_kind;       // 'f' a double, 'i' a long, 0 no argument
};

static void plan_format(ofmt_plan &plan, const char *fmt) {
  plan.source = fmt;
  plan.format.clear();
  plan.arg_kind = 0;
  for (const char *p = fmt; *p; p++) {
    if (*p != '%') {
      plan.format += *p;
      continue;
    }
    if (p[1] == '%') {
      plan.format += "%%";
      p++;
      continue;
    }
    const char *q = p + 1;
    while (*q && strchr("-+ #0", *q)) q++;
    while (*q >= '0' && *q <= '9') q++;
    if (*q == '.') {
      q++;
      while (*q >= '0' && *q <= '9') q++;
    }
    const char *mods = q;
    while (*q && strchr("hlLqjzt", *q)) q++;
    if (plan.arg_kind == 0 && *q && strchr("eEfFgGaA", *q)) {
      plan.format.append(p, static_cast<size_t>(mods - p));
      plan.format += *q;
      plan.arg_kind = 'f';
      p = q;
    } else if (plan.arg_kind == 0 && *q && strchr("diouxXc", *q)) {
      plan.format.append(p, static_cast<size_t>(mods - p));
      plan.format += 'l';
      plan.format += *q;
      plan.arg_kind = 'i';
      p = q;
    } else {
      plan.format += "%%";  // anything else stands for itself
    }
  }
}

// format x with a user format, growing into big when buf is too small
static size_t format_with(const char *fmt, double x, char *out, size_t out_size) {
  static ofmt_plan plan{"", "", 0};
  if (plan.source != fmt) plan_format(plan, fmt);
  int len;
  if (plan.arg_kind == 'f')
    len = snprintf(out, out_size, plan.format.c_str(), x);
  else if (plan.arg_kind == 'i')
    len = snprintf(out, out_size, plan.format.c_str(),
                   std::isfinite(x) && std::fabs(x) < 9.2e18 ? static_cast<long>(x) : 0L);
  else
    len = snprintf(out, out_size, plan.format.c_str(), 0);
  return len < 0 ? 0 : static_cast<size_t>(len);
}

// The text "%.11g" gives for a whole number in the 32-bit range (a negative
// zero is "-0"), written without the C library; out_size must exceed 11.
static size_t integer_text(double x, char *out) {
  char digits[12];
  int n = 0;
  bool negative = std::signbit(x);
  uint32_t v = negative ? static_cast<uint32_t>(-static_cast<int64_t>(x)) : static_cast<uint32_t>(x);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  size_t len = 0;
  if (negative) out[len++] = '-';
  while (n > 0) out[len++] = digits[--n];
  out[len] = '\0';
  return len;
}

// The text of x where integral values convert exactly up to 2^53 and others
// with fmt.
static size_t exact_or_format(double x, const char *fmt, char *out, size_t out_size) {
  if (x >= -9007199254740992.0 && x <= 9007199254740992.0 && std::trunc(x) == x) {
    char digits[20];
    int n = 0;
    auto v = static_cast<int64_t>(x);
    uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
      digits[n++] = static_cast<char>('0' + m % 10);
      m /= 10;
    } while (m != 0);
    size_t len = static_cast<size_t>(n) + (v < 0);
    if (len >= out_size) return len;  // the caller asks again with room
    size_t k = 0;
    if (v < 0) out[k++] = '-';
    while (n > 0) out[k++] = digits[--n];
    out[k] = '\0';
    return len;
  }
  if (strcmp(fmt, "%.6g") == 0) {
    int n = snprintf(out, out_size, "%.6g", x);
    return n < 0 ? 0 : static_cast<size_t>(n);
  }
  return format_with(fmt, x, out, out_size);
}

size_t output_number_text(double x, char *out, size_t out_size) {
  if (!rules.exact_integers) return number_to_text(x, out, out_size);
  return exact_or_format(x, ofmt_text(), out, out_size);
}

size_t number_to_text(double x, char *out, size_t out_size) {
  if (rules.exact_integers) return exact_or_format(x, format_text(CONVFMT_var), out, out_size);
  const char *fmt = ofmt_text();
  if (strcmp(fmt, "%.6g") == 0) {
    if (x >= INT32_MIN && x <= INT32_MAX && static_cast<double>(static_cast<int32_t>(x)) == x)
      return out_size > 11 ? integer_text(x, out)
                           : static_cast<size_t>(snprintf(out, out_size, "%.11g", x));
    return static_cast<size_t>(snprintf(out, out_size, "%.6g", x));
  }
  return format_with(fmt, x, out, out_size);
}

template <class V>
static V &convert_to_string(V &n) {
  // when n is OFMT's own value, looking up the format converts it already
  const char *fmt = ofmt_text();
  if (n.flags & F_STRING) return n;
  double x = n.number;
  char buf[128];
  const char *text;
  size_t len;
  std::string big;
  if (x >= 0 && x <= 9 && static_cast<double>(static_cast<int>(x)) == x &&
      (rules.exact_integers || strcmp(fmt, "%.6g") == 0)) {
    text = digit_text[static_cast<int>(x)];
    len = 1;
  } else {
    len = number_to_text(x, buf, sizeof buf);
    text = buf;
    if (len >= sizeof buf) {  // an OFMT asking for very many digits
      big.resize(len + 1);
      number_to_text(x, big.data(), len + 1);
      text = big.c_str();
    }
  }
  n.string = text_copy(text, len, "force_string");
  n.string_length = len;
  n.flags |= F_STRING;
  if (rules.convfmt_follows_changes) n.conv_stamp = exact_integral(x) ? CONV_STAMP_EXACT : convfmt_stamp();
  return n;
}

node *force_string(node *n) { return &convert_to_string(*n); }
value &force_string(value &v) { return convert_to_string(v); }

template <class V>
static V &remake_conversion(V &n) {
  double x = n.number;
  if (exact_integral(x)) {
    n.conv_stamp = CONV_STAMP_EXACT;
    return n;
  }
  uint8_t stamp = convfmt_stamp();
  if (stamp != CONV_STAMP_UNKNOWN && n.conv_stamp == stamp) return n;
  if (!owns_text(n)) return n;  // its string is not its own to replace
  char buf[128];
  const char *text = buf;
  std::string big;
  size_t len = number_to_text(x, buf, sizeof buf);
  if (len >= sizeof buf) {
    big.resize(len + 1);
    number_to_text(x, big.data(), len + 1);
    text = big.c_str();
  }
  if (len != n.string_length || memcmp(text, n.string, len) != 0) {
    // a value that shares the old text keeps it: a reader that must not lose
    // it while later operands run holds a copy of its own (the hold rule)
    char *p = text_copy(text, len, "force_string");
    text_drop(n.string);
    n.string = p;
    n.string_length = len;
  }
  n.conv_stamp = stamp;
  return n;
}

node *refresh_conversion(node *n) { return &remake_conversion(*n); }
value &refresh_conversion(value &v) { return remake_conversion(v); }

template <class V>
static V &current_conversion(V &n) {
  if (n.conv_stamp != CONV_STAMP_EXACT && rules.convfmt_follows_changes) return remake_conversion(n);
  return n;
}

node *string_of_number(node *n) { return &current_conversion(*n); }
value &string_of_number(value &v) { return current_conversion(v); }

bool is_numeric_string(const char *s) {
  if (*s == '\0') return false;
  if (*s == '-') s++;
  if (!((*s >= '0' && *s <= '9') || *s == '.')) return false;
  while (*s >= '0' && *s <= '9') s++;
  if (*s == '.') {
    s++;
    while (*s >= '0' && *s <= '9') s++;
  }
  return *s == '\0';
}

void put_text(node *cell, const char *s, size_t len, uint8_t class_flags) {
  char *text = copy_text(s, len);
  if (cell->flags & F_STRING) text_drop(cell->string);
  cell->string = text;
  cell->string_length = len;
  cell->flags = static_cast<uint8_t>(F_OWNED | F_STRING | class_flags);
}

node *new_cell() {
  node *c = newnode(N_value);
  init_cell(c);
  return c;
}

void put_value(node *cell, operand v) {
  node *n = v.get();
  if (n == cell) return;
  char *text = nullptr;
  size_t len = 0;
  if (n->flags & F_STRING) {
    len = n->string_length;
    if (v.owned()) {
      text = n->string;  // a temporary's text moves over
      n->flags &= static_cast<uint8_t>(~F_STRING);
    } else {
      // a text of its own is shared; one it only points at (the record in
      // the input buffer) is copied
      text = has_own_text(n) || n == null_string_node ? text_share(n->string) : text_copy(n->string, len, "dupnode");
    }
  }
  // (dropped after the share: v may share the cell's text)
  if (cell->flags & F_STRING) text_drop(cell->string);
  cell->number = n->number;
  cell->string = text;
  cell->string_length = len;
  cell->flags = static_cast<uint8_t>(F_OWNED | (n->flags & (F_NUMBER | F_CLASS)) | (text != nullptr ? F_STRING : 0));
  cell->conv_stamp = n->conv_stamp;
}

value string_value(const char *s, size_t len) {
  value v;
  v.string = copy_text(s, len);
  v.string_length = len;
  v.flags = F_STRING;
  return v;
}

value value_of(const node &n) {
  value v;
  v.number = n.number;
  v.flags = static_cast<uint8_t>(n.flags & (F_NUMBER | F_STRING | F_CLASS));
  v.conv_stamp = n.conv_stamp;
  if (n.flags & F_STRING) {
    // a text of its own is shared; one it only points at is copied
    v.string = has_own_text(&n) ? text_share(n.string) : text_copy(n.string, n.string_length, "dupnode");
    v.string_length = n.string_length;
  }
  return v;
}

handed private_copy(node *v) {
  number_current(v);  // a conversion a sharer made is the copy's too
  node *c = newnode(N_value);
  c->number = v->number;
  if (v->flags & F_STRING) {
    c->string = text_copy(v->string, v->string_length, "private_copy");
    c->string_length = v->string_length;
  } else {
    c->string = nullptr;
    c->string_length = 0;
  }
  c->flags = static_cast<uint8_t>(F_OWNED | F_TEMPORARY | (v->flags & (F_NUMBER | F_STRING | F_CLASS)));
  c->conv_stamp = v->conv_stamp;  // the same text, made under the same CONVFMT
  return operand(c);
}

value take_value(operand o) {
  if (o.get() == null_string_node) return value();  // the uninitialized value, with no text to copy
  if (!o.owned()) return value_of(*o.get());
  node *n = o.release();
  // a temporary's text moves over with its other fields
  value v = no_value();
  static_cast<value_fields &>(v) = n->v;
  v.flags = static_cast<uint8_t>(n->flags & (F_NUMBER | F_STRING | F_CLASS));
  recycle_node(n);
  return v;
}
