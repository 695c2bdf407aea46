// The format engine behind sprintf and printf: conversions c s d i u o x X e E f F g G.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "main/dialect.h"
#include "builtin/builtin.h"
#include "builtin/format.h"
#include "interp/interp.h"
#include "value/chars.h"
#include "value/compare.h"
#include "value/diag.h"
#include "value/text.h"
#include "value/node.h"
#include "value/value.h"

constexpr size_t FIRST_CAPACITY = 120;
// buffers up to this size are kept for the next call
constexpr size_t SPARE_LIMIT = 1 << 16;

// printf hands its bytes to the stream once this many pile up, in chunks of SINK_CHUNK
constexpr size_t SINK_LIMIT = 1 << 22;
constexpr size_t SINK_CHUNK = 1 << 20;
// beyond these, e and f are padded here and digits that must be zeros are
// added here: the C library's sprintf is given only what it can hold
constexpr int32_t FLOAT_WIDTH_LIMIT = 4096;
constexpr int32_t FLOAT_DIGITS_LIMIT = 1100;  // past every digit a double can have

static char *spare_data = nullptr;
static size_t spare_capacity = 0;

// room for more bytes plus the final NUL, doubling the capacity
static void reserve(format_buffer &b, size_t more) {
  if (b.capacity - b.used > more) return;
  size_t cap = b.capacity;
  while (cap - b.used <= more) {
    if (cap > SIZE_MAX / 2) alloc_or_die(SIZE_MAX, "format_values");
    cap *= 2;
  }
  b.data = text_resize(b.data, cap, "format_values");
  b.capacity = cap;
}

// Hand what the buffer holds to the sink; the first short write is remembered.
static void write_out(format_buffer &b, const char *s, size_t n) {
  FILE *f = b.sink(b.sink_arg);
  if (f != nullptr && stream_write(s, n, f) != n && b.write_errno == 0)
    b.write_errno = errno != 0 ? errno : EIO;
}

static void drain(format_buffer &b) {
  if (b.used != 0) write_out(b, b.data, b.used);
  b.used = 0;
}

// With a sink, true when n more bytes would pile up too much: the buffer has
// been drained and a piece above SINK_LIMIT is to be written in parts.
static bool piles_up(format_buffer &b, size_t n) {
  if (b.sink == nullptr || b.used + n <= SINK_LIMIT) return false;
  drain(b);
  return n > SINK_LIMIT;
}

static void append(format_buffer &b, const char *s, size_t n) {
  if (n == 0) return;
  if (piles_up(b, n)) {
    write_out(b, s, n);
    return;
  }
  reserve(b, n);
  memcpy(b.data + b.used, s, n);
  b.used += n;
}

static void append_fill(format_buffer &b, char c, size_t n) {
  if (n == 0) return;
  if (piles_up(b, n)) {
    // a huge width goes out a chunk at a time
    for (; n > SINK_CHUNK; n -= SINK_CHUNK) {
      reserve(b, SINK_CHUNK);
      memset(b.data, c, SINK_CHUNK);
      b.used = SINK_CHUNK;
      drain(b);
    }
  }
  reserve(b, n);
  memset(b.data + b.used, c, n);
  b.used += n;
}

void format_buffer_done(format_buffer &buf) {
  if (buf.data == nullptr) return;
  if (spare_data == nullptr && buf.capacity <= SPARE_LIMIT) {
    spare_data = buf.data;
    spare_capacity = buf.capacity;
  } else {
    text_drop(buf.data);
  }
  buf.data = nullptr;
  buf.used = buf.capacity = 0;
}

// The low 32 bits of x truncated toward zero (NaN and infinities give 0).
static uint32_t low_bits32(double x) {
  if (!std::isfinite(x)) return 0;
  double t = std::trunc(x);
  if (std::fabs(t) < 9.0e18) return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t)));
  double r = std::fmod(t, 4294967296.0);
  if (r < 0) r += 4294967296.0;
  return static_cast<uint32_t>(r);
}

// one specification being read after a '%'
struct spec_state {
  int32_t width = 0;
  int32_t precision = 0;
  bool have_precision = false;
  bool left = false;
  bool alternate = false;
  bool plus = false;   // '+': a sign on every signed conversion
  bool space = false;  // ' ': a space where '+' would put a plus
  char fill = ' ';
  // where the width and precision came from: digits, or a '*' taking an argument
  bool width_digits = false;
  bool width_star = false;
  bool precision_digits = false;
  bool precision_star = false;
  char length = 0;        // the length modifier's letter, accepted and ignored
  bool length_doubled = false;
};

// the text of c and s, padded with spaces to the width (in characters in
// character mode)
static void put_padded(format_buffer &out, const spec_state &sp, const char *text, size_t n) {
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  size_t shown = char_mode && width > 0 ? char_count(text, n) : n;
  if (width > shown && !sp.left) append_fill(out, ' ', width - shown);
  append(out, text, n);
  if (width > shown && sp.left) append_fill(out, ' ', width - shown);
}

static bool is_sign(char c) { return c == '-' || c == '+' || c == ' '; }

// zero filling goes between a sign and the digits: write the sign now
static void put_sign_first(format_buffer &out, const spec_state &sp, const char *&text,
                           size_t &width, size_t &n) {
  if (sp.fill == '0' && n > 0 && is_sign(text[0])) {
    append(out, text, 1);
    text++;
    width--;
    n--;
  }
}

// An integer conversion: prefix (sign or 0x), zeros up to the precision, the
// digits, filled to the width.  The '0' fill goes after the prefix and is
// not used when a precision is given.
static void put_integer(format_buffer &out, const spec_state &sp, const char *prefix,
                        size_t prefix_n, size_t zeros, const char *digits, size_t n) {
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  size_t body = prefix_n + zeros + n;
  size_t pad = width > body ? width - body : 0;
  bool zero_pad = sp.fill == '0' && !sp.left && !sp.have_precision;
  if (pad > 0 && !sp.left && !zero_pad) append_fill(out, ' ', pad);
  append(out, prefix, prefix_n);
  if (zero_pad) zeros += pad;
  append_fill(out, '0', zeros);
  append(out, digits, n);
  if (pad > 0 && sp.left) append_fill(out, ' ', pad);
}

// d (i taken as d), u, o, x and X of the 32-bit integer value
static void put_magnitude(format_buffer &out, const spec_state &sp, char letter, uint64_t bits, bool negative) {
  static constexpr char lower_digits[] = "0123456789abcdef";
  static constexpr char upper_digits[] = "0123456789ABCDEF";
  const char *digit_table = letter == 'X' ? upper_digits : lower_digits;
  char scratch[24];
  char *end = scratch + sizeof scratch;
  char *p = end;
  uint64_t value = bits;
  unsigned base = letter == 'o' ? 8 : letter == 'x' || letter == 'X' ? 16 : 10;
  // a precision of 0 gives no digits for the value 0
  if (!(sp.have_precision && sp.precision == 0 && value == 0)) {
    do {
      *--p = digit_table[value % base];
      value /= base;
    } while (value != 0);
  }
  size_t n = static_cast<size_t>(end - p);
  size_t zeros = sp.have_precision && static_cast<size_t>(sp.precision) > n
                     ? static_cast<size_t>(sp.precision) - n
                     : 0;
  char prefix[2];
  size_t prefix_n = 0;
  if (letter == 'd') {
    if (negative)
      prefix[prefix_n++] = '-';
    else if (sp.plus)
      prefix[prefix_n++] = '+';
    else if (sp.space)
      prefix[prefix_n++] = ' ';
  } else if (sp.alternate) {
    if (letter == 'o' && zeros == 0 && (n == 0 || *p != '0')) {
      zeros = 1;  // the first digit of an alternate octal is always 0
    } else if (letter != 'o' && letter != 'u' && bits != 0) {
      prefix[prefix_n++] = '0';
      prefix[prefix_n++] = letter;
    }
  }
  put_integer(out, sp, prefix, prefix_n, zeros, p, n);
}

static void put_digits(format_buffer &out, const spec_state &sp, char letter, uint32_t bits) {
  bool negative = letter == 'd' && static_cast<int32_t>(bits) < 0;
  // the magnitude; -2147483648 stays 2147483648
  put_magnitude(out, sp, letter, negative ? 0u - bits : bits, negative);
}

// The 64-bit integer part of x, saturating; NaN gives 0.
static int64_t integer_part64(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775807.0) return INT64_MAX;
  if (x <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(x);
}

static void put_digits64(format_buffer &out, const spec_state &sp, char letter, double x) {
  int64_t v = integer_part64(x);
  bool negative = letter == 'd' && v < 0;
  uint64_t bits = static_cast<uint64_t>(v);
  put_magnitude(out, sp, letter, negative ? 0u - bits : bits, negative);
}

// the flags a C library conversion is given: '-', '+', ' ', '#' and '0'
static char *put_flags(char *s, const spec_state &sp) {
  if (sp.left) *s++ = '-';
  if (sp.plus) *s++ = '+';
  if (sp.space) *s++ = ' ';
  if (sp.alternate) *s++ = '#';
  if (sp.fill == '0') *s++ = '0';
  return s;
}

// e and f with a width or a precision too large to leave to the C library:
// the digits it gives for FLOAT_DIGITS_LIMIT, then zeros for the precision
// beyond (a double has no non-zero digit that far out), filled to the width
// the way the library fills (zeros after the sign, none for inf and nan)
static void put_wide_float(format_buffer &out, const spec_state &sp, char letter, double x) {
  int32_t precision = sp.precision;
  size_t zeros = 0;
  if (sp.have_precision && precision > FLOAT_DIGITS_LIMIT) {
    if (std::isfinite(x)) zeros = static_cast<size_t>(precision - FLOAT_DIGITS_LIMIT);
    precision = FLOAT_DIGITS_LIMIT;
  }
  char core[2 * FLOAT_DIGITS_LIMIT];
  char spec[16];
  char *s = spec;
  *s++ = '%';
  s = put_flags(s, sp);  // no width is passed, so '-' and '0' do nothing here
  if (sp.have_precision) {
    *s++ = '.';
    *s++ = '*';
  }
  *s++ = letter;
  *s = '\0';
  int len = sp.have_precision ? snprintf(core, sizeof core, spec, precision, x)
                              : snprintf(core, sizeof core, spec, x);
  if (len < 0 || static_cast<size_t>(len) >= sizeof core) return;
  size_t n = static_cast<size_t>(len);
  // where the extra zeros go: before the exponent, or at the end
  bool exponent = letter == 'e' || letter == 'E';
  const char *e = exponent ? static_cast<const char *>(memchr(core, letter, n)) : nullptr;
  size_t split = e != nullptr ? static_cast<size_t>(e - core) : n;
  size_t total = n + zeros;
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  size_t sign = 0;
  if (width > total && !sp.left) {
    if (sp.fill == '0' && std::isfinite(x)) {
      sign = is_sign(core[0]) ? 1 : 0;
      append(out, core, sign);
      append_fill(out, '0', width - total);
    } else {
      append_fill(out, ' ', width - total);
    }
  }
  append(out, core + sign, split - sign);
  append_fill(out, '0', zeros);
  append(out, core + split, n - split);
  if (width > total && sp.left) append_fill(out, ' ', width - total);
}

// f and F of a finite value below 1e9 with at most 9 decimals, written
// without the C library: the exact binary value rounded half to even, as the
// library rounds.  False (nothing written) for any other case.
static bool put_fixed(format_buffer &out, const spec_state &sp, double x) {
  int precision = sp.have_precision ? sp.precision : 6;
  if (precision < 0 || precision > 9 || sp.alternate || !(std::fabs(x) < 1e9)) return false;
  static constexpr uint64_t powers[10] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};
  int e;
  double m = std::frexp(std::fabs(x), &e);
  // |x| = M * 2^(e - 53) exactly
  auto M = static_cast<uint64_t>(std::ldexp(m, 53));
  int shift = 53 - e;
  unsigned __int128 scaled = static_cast<unsigned __int128>(M) * powers[precision];
  uint64_t q;
  if (shift <= 0) {
    q = static_cast<uint64_t>(scaled << -shift);
  } else if (shift >= 100) {
    q = 0;  // far below half a unit of the last digit
  } else {
    unsigned __int128 one = 1;
    unsigned __int128 rest = scaled & ((one << shift) - 1), half = one << (shift - 1);
    q = static_cast<uint64_t>(scaled >> shift);
    if (rest > half || (rest == half && (q & 1) != 0)) q++;
  }
  char text[32];
  char *end = text + sizeof text, *p = end;
  uint64_t whole = q / powers[precision], fraction = q % powers[precision];
  for (int i = 0; i < precision; i++) {
    *--p = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  if (precision > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  char sign = std::signbit(x) ? '-' : sp.plus ? '+' : sp.space ? ' ' : 0;
  size_t n = static_cast<size_t>(end - p) + (sign != 0 ? 1 : 0);
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  size_t pad = width > n ? width - n : 0;
  bool zero_pad = sp.fill == '0' && !sp.left;
  if (pad > 0 && !sp.left && !zero_pad) append_fill(out, ' ', pad);
  if (sign != 0) append(out, &sign, 1);
  if (pad > 0 && zero_pad) append_fill(out, '0', pad);
  append(out, p, static_cast<size_t>(end - p));
  if (pad > 0 && sp.left) append_fill(out, ' ', pad);
  return true;
}

static void put_float(format_buffer &out, const spec_state &sp, char letter, double x) {
  if (sp.width > FLOAT_WIDTH_LIMIT || (sp.have_precision && sp.precision > FLOAT_DIGITS_LIMIT)) {
    put_wide_float(out, sp, letter, x);
    return;
  }
  if ((letter == 'f' || letter == 'F') && put_fixed(out, sp, x)) return;
  char spec[16];
  char *s = spec;
  *s++ = '%';
  s = put_flags(s, sp);
  *s++ = '*';
  if (sp.have_precision) {
    *s++ = '.';
    *s++ = '*';
  }
  *s++ = letter;
  *s = '\0';
  int width = sp.width > 0 ? sp.width : 0;
  for (;;) {
    size_t room = out.capacity - out.used;
    int n = sp.have_precision ? snprintf(out.data + out.used, room, spec, width, sp.precision, x)
                              : snprintf(out.data + out.used, room, spec, width, x);
    if (n < 0) return;
    if (static_cast<size_t>(n) < room) {
      out.used += static_cast<size_t>(n);
      return;
    }
    reserve(out, static_cast<size_t>(n));
  }
}

// g and G: the value to the precision's significant digits (gcvt's rounding
// and notation); '+', ' ' and '#' as the C library's %g has them
static void put_general(format_buffer &out, const spec_state &sp, char letter, double x) {
  char result[160];  // the C library keeps gcvt to 17 significant digits
  int digits = sp.precision > 0 ? sp.precision : 13;
  if (rules.g_default_precision) {  // C's own %g: 6 digits unless asked, 0 meaning 1
    digits = !sp.have_precision ? 6 : sp.precision > 0 ? sp.precision : 1;
    if (digits > 120) digits = 120;
  } else if (digits > 17) {
    digits = 17;
  }
  if (sp.plus || sp.space || sp.alternate || rules.g_default_precision) {
    char spec[8];
    char *s = spec;
    *s++ = '%';
    if (sp.plus) *s++ = '+';
    if (sp.space) *s++ = ' ';
    if (sp.alternate) *s++ = '#';
    *s++ = '.';
    *s++ = '*';
    *s++ = 'g';
    *s = '\0';
    snprintf(result, sizeof result, spec, digits, x);
  } else {
    gcvt(x, digits, result);
  }
  size_t n = strlen(result);
  if (letter == 'G')
    for (size_t k = 0; k < n; k++)
      if (result[k] >= 'a' && result[k] <= 'z') result[k] = static_cast<char>(result[k] - 'a' + 'A');
  const char *text = result;
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  if (width > n && !sp.left) {
    put_sign_first(out, sp, text, width, n);
    if (sp.fill == ' ' && text[0] == '.') {
      append_fill(out, ' ', width - n - 1);
      append(out, "0", 1);
    } else {
      append_fill(out, sp.fill, width - n);
    }
    width = n;
  } else if (sp.fill == ' ' && text[0] == '.') {
    // a bare fraction always gets its leading zero
    append(out, "0", 1);
    if (width > 0) width--;
  }
  append(out, text, n);
  if (width > n) append_fill(out, sp.fill, width - n);
}

// the conversion letter c applied to the value v
static void convert(format_buffer &out, const spec_state &sp, char c, node *v) {
  switch (c) {
    case 'c':
      if (rules.c_of_number_is_char ? (v->flags & F_NUMVAL) || ((v->flags & F_STRNUM) && compares_as_number(v))
                                    : number_current(v)) {
        char bytes[4];
        size_t n = 1;
        if (char_mode)
          n = utf8_encode(low_bits32(number_of(v)), bytes);  // the character of that code point
        else
          bytes[0] = static_cast<char>(low_bits32(number_of(v)) & 0xff);
        put_padded(out, sp, bytes, n);
      } else {
        string_of(v);
        size_t n = v->string_length;
        size_t want = sp.precision > 0 ? static_cast<size_t>(sp.precision) : 1;
        if (char_mode)
          n = char_skip(v->string, n, want);
        else if (want < n)
          n = want;
        put_padded(out, sp, v->string, n);
      }
      break;
    case 's': {
      string_of(v);
      size_t n = v->string_length;
      bool limited = rules.zero_precision_string ? sp.have_precision && sp.precision >= 0 : sp.precision > 0;
      if (limited && char_mode)
        n = char_skip(v->string, n, static_cast<size_t>(sp.precision));
      else if (limited && static_cast<size_t>(sp.precision) < n)
        n = static_cast<size_t>(sp.precision);
      put_padded(out, sp, v->string, n);
      break;
    }
    case 'd':
    case 'i':
      if (rules.wide_integer_format)
        put_digits64(out, sp, 'd', number_of(v));
      else
        put_digits(out, sp, 'd', low_bits32(number_of(v)));
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (rules.wide_integer_format)
        put_digits64(out, sp, c, number_of(v));
      else
        put_digits(out, sp, c, low_bits32(number_of(v)));
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
      put_float(out, sp, c, number_of(v));
      break;
    case 'g':
    case 'G':
      put_general(out, sp, c, number_of(v));
      break;
  }
}

// digits from f[i] on into a 32-bit target (wrapping like the machine word)
static int32_t read_number(const char *f, size_t n, size_t &i) {
  uint32_t value = 0;
  while (i < n && f[i] >= '0' && f[i] <= '9') value = value * 10 + static_cast<uint32_t>(f[i++] - '0');
  return static_cast<int32_t>(value);
}

// the next argument, or the empty value when none is left
static handed take_argument(node *&rest) {
  if (rest == nullptr) return operand();
  operand v = operand_value(rest->left);
  rest = rest->right;
  return v;
}

// a '*': the next argument's 32-bit integer value
static int32_t star_argument(node *&rest) {
  return static_cast<int32_t>(low_bits32(number_of(operand(take_argument(rest)).get())));
}

// A width or precision taken from the arguments: a negative width means
// left justification, a negative precision none at all.
static void take_stars(spec_state &sp, node *&rest) {
  if (sp.width_star) {
    int32_t w = star_argument(rest);
    if (w < 0) {
      sp.left = true;
      sp.fill = ' ';
      w = w == INT32_MIN ? INT32_MAX : -w;
    }
    sp.width = w;
  }
  if (sp.precision_star) {
    int32_t p = star_argument(rest);
    sp.precision = p < 0 ? 0 : p;
    sp.have_precision = p >= 0;
  }
}

// A length modifier letter: h, hh, l, ll, j, z, t or L, once per
// specification; prev is the byte before it.  False abandons.
static bool take_length(spec_state &sp, char c, char prev) {
  if (sp.length == 0) {
    sp.length = c;
    return true;
  }
  if ((c == 'h' || c == 'l') && sp.length == c && prev == c && !sp.length_doubled) {
    sp.length_doubled = true;
    return true;
  }
  return false;
}

// The format read once: literal stretches to copy and conversions to make,
// in order.  Reading depends on the format's text alone; the arguments
// (stars included) are taken when the steps run.
struct format_step {
  size_t from, length;  // a stretch of the format to copy (length 0: none)
  spec_state spec;      // then, with letter set, a conversion
  char letter;
};

// Read f[0..n): emit(from, length, spec, letter) for each step in order
// (spec null and letter 0 for a stretch alone).
template <class Emit>
static void read_format(const char *f, size_t n, Emit emit) {
  size_t i = 0;
  size_t pending = 0;  // start of the literal stretch not yet copied
  while (i < n) {
    if (f[i] != '%') {
      i++;
      continue;
    }
    emit(pending, i - pending, nullptr, 0);
    pending = i++;
    spec_state sp;
    bool reading = true;
    while (reading && i < n) {
      char c = f[i++];
      switch (c) {
        case '%':
          emit(pending, 1, nullptr, 0);  // (the stretch is the '%' itself)
          pending = i;
          reading = false;
          break;
        case '-':
          if (sp.left || sp.fill == '0')
            reading = false;
          else
            sp.left = true;
          break;
        case '+':
          sp.plus = true;
          break;
        case ' ':
          sp.space = true;
          break;
        case '0':
          if (sp.have_precision) {
            if (sp.precision_star) {
              reading = false;
              break;
            }
            i--;
            sp.precision = read_number(f, n, i);
            sp.precision_digits = true;
          } else if (sp.fill == '0' || sp.left || sp.width_star) {
            reading = false;
          } else {
            sp.fill = '0';
            size_t from = --i;
            sp.width = read_number(f, n, i);
            // the flag alone gives no width; more digits do
            if (i - from > 1) sp.width_digits = true;
          }
          break;
        case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
          if (sp.have_precision ? sp.precision_star : sp.width_star) {
            reading = false;
            break;
          }
          i--;
          if (sp.have_precision) {
            sp.precision = read_number(f, n, i);
            sp.precision_digits = true;
          } else {
            sp.width = read_number(f, n, i);
            sp.width_digits = true;
          }
          break;
        case '*':
          if (sp.have_precision) {
            if (sp.precision_digits || sp.precision_star)
              reading = false;
            else
              sp.precision_star = true;
          } else {
            if (sp.width_digits || sp.width_star)
              reading = false;
            else
              sp.width_star = true;
          }
          break;
        case '.':
          if (sp.have_precision)
            reading = false;
          else
            sp.have_precision = true;
          break;
        case '#':
          if (sp.alternate)
            reading = false;
          else
            sp.alternate = true;
          break;
        case 'h': case 'l': case 'j': case 'z': case 't': case 'L':
          reading = take_length(sp, c, f[i - 2]);
          break;
        case 'c': case 's': case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
          emit(0, 0, &sp, c);
          pending = i;
          reading = false;
          break;
        default:  // abandoned: the conversion stays as text
          reading = false;
          break;
      }
    }
  }
  emit(pending, n - pending, nullptr, 0);
}

// A step's conversion made from the next arguments of rest (kept apart:
// the many steps without one need none of its frame).
[[gnu::noinline]] static void run_conversion(format_buffer &out, const spec_state *spec, char letter, node *&rest) {
  spec_state sp = *spec;
  take_stars(sp, rest);
  convert(out, sp, letter, operand(take_argument(rest)).get());
}

// One step run: its stretch copied, then its conversion.
static inline void run_step(format_buffer &out, const char *f, size_t from, size_t length, const spec_state *spec,
                            char letter, node *&rest) {
  append(out, f + from, length);
  if (letter != 0) run_conversion(out, spec, letter, rest);
}

// The steps of format constants, by the constant's node (a string
// constant's text never changes).  An entry, once made, stays as it is: a
// conversion's argument may call a function whose printf looks up the same
// slot while its steps are being run.  A constant whose slot is taken, or a
// format held anywhere else, is read anew each time.
struct read_format_entry {
  const node *format = nullptr;
  std::vector<format_step> steps;
};
constexpr size_t FORMAT_CACHE = 64;
static read_format_entry format_cache[FORMAT_CACHE];

// the steps of the constant format, or null when it has no entry
static const std::vector<format_step> *steps_of(const node *format) {
  read_format_entry &e = format_cache[(reinterpret_cast<uintptr_t>(format) / sizeof(node)) % FORMAT_CACHE];
  if (e.format == format) return &e.steps;
  if (e.format != nullptr) return nullptr;
  read_format(format->string, format->string_length,
              [&](size_t from, size_t length, const spec_state *sp, char letter) {
                if (length == 0 && letter == 0) return;
                e.steps.push_back(format_step{from, length, sp != nullptr ? *sp : spec_state{}, letter});
              });
  e.format = format;
  return &e.steps;
}

// The engine proper: the specifications of format, taking arguments from rest.
// Nothing is taken from rest until a specification is known to complete.
// constant: format is a constant of the program text.
static void run_format(format_buffer &out, node *format, node *rest, bool constant) {
  const char *f = format->string;
  if (const std::vector<format_step> *steps = constant ? steps_of(format) : nullptr) {
    for (const format_step &step : *steps) run_step(out, f, step.from, step.length, &step.spec, step.letter, rest);
  } else {
    read_format(f, format->string_length, [&](size_t from, size_t length, const spec_state *sp, char letter) {
      run_step(out, f, from, length, sp, letter, rest);
    });
  }
  out.data[out.used] = '\0';
}

void format_into(format_buffer &out, node *args, FILE *(*sink)(void *), void *sink_arg) {
  // the format first: a next or exit in a function it calls leaves no buffer taken
  operand format;
  fetch_arg1(args, format);
  string_of(format.get());
  out.sink = sink;
  out.sink_arg = sink_arg;
  out.write_errno = 0;
  if (spare_data != nullptr) {
    out.data = spare_data;
    out.capacity = spare_capacity;
    spare_data = nullptr;
  } else {
    out.data = text_alloc(FIRST_CAPACITY, "format_values");
    out.capacity = FIRST_CAPACITY;
  }
  out.used = 0;

  node *rest = args != nullptr ? args->right : nullptr;
  if (args != nullptr && args->left != nullptr && args->left->kind != N_value) {
    // an argument's evaluation must not pull the format away from under the scan
    for (node *cell = rest; cell != nullptr; cell = cell->right) {
      if (!reads_only(cell->left)) {
        format.secure();
        break;
      }
    }
  }

  // (a string constant of the program is its own node, its text made once)
  run_format(out, format.get(), rest,
             args != nullptr && args->left == format.get() && format.get()->kind == N_value && !(format.get()->flags & F_NUMVAL));
}

value format_values(node *args) {
  format_buffer buf;
  format_into(buf, args);
  value result;
  // a reused large buffer is kept, and the result gets its own exact copy
  size_t used = buf.used;
  bool keep = buf.capacity > 2 * FIRST_CAPACITY && used < buf.capacity / 2;
  result.string = keep ? text_copy(buf.data, used, "format_values") : text_rewritten(buf.take());
  result.string_length = used;
  result.flags = F_STRING;
  return result;
}
