// The format engine behind sprintf and printf: conversions c s d u o x e f g.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "builtin/builtin.h"
#include "builtin/format.h"
#include "interp/interp.h"
#include "value/diag.h"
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
  b.data = static_cast<char *>(realloc_or_die(b.data, cap, "format_values"));
  b.capacity = cap;
}

// Hand what the buffer holds to the sink; the first short write is remembered.
static void write_out(format_buffer &b, const char *s, size_t n) {
  FILE *f = b.sink(b.sink_arg);
  if (f != nullptr && fwrite(s, 1, n, f) != n && b.write_errno == 0)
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
  if (spare_data == nullptr && buf.capacity <= SPARE_LIMIT) {
    spare_data = buf.data;
    spare_capacity = buf.capacity;
  } else {
    free(buf.data);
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
  bool long_flag = false;
  char fill = ' ';
};

// the text of c and s, padded with spaces to the width
static void put_padded(format_buffer &out, const spec_state &sp, const char *text, size_t n) {
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  if (width > n && !sp.left) append_fill(out, ' ', width - n);
  append(out, text, n);
  if (width > n && sp.left) append_fill(out, ' ', width - n);
}

// zero filling goes between a minus sign and the digits: write the sign now
static void put_sign_first(format_buffer &out, const spec_state &sp, const char *&text,
                           size_t &width, size_t &n) {
  if (sp.fill == '0' && text[0] == '-') {
    append(out, "-", 1);
    text++;
    width--;
    n--;
  }
}

// the digits of an integer conversion (sign included), filled to the width
static void put_integer(format_buffer &out, const spec_state &sp, const char *text, size_t n) {
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  if (width > n && !sp.left) {
    put_sign_first(out, sp, text, width, n);
    append_fill(out, sp.fill, width - n);
    width = n;
  }
  append(out, text, n);
  if (width > n) append_fill(out, ' ', width - n);
}

static void put_digits(format_buffer &out, const spec_state &sp, char letter, uint32_t bits) {
  static constexpr char digit_table[] = "0123456789abcdef";
  char scratch[16];
  char *end = scratch + sizeof scratch;
  char *p = end;
  bool negative = false;
  uint32_t value = bits;
  unsigned base = letter == 'o' ? 8 : letter == 'x' ? 16 : 10;
  if (letter == 'd' && static_cast<int32_t>(bits) < 0) {
    negative = true;
    value = 0u - bits;  // the magnitude; -2147483648 stays 2147483648
  }
  do {
    *--p = digit_table[value % base];
    value /= base;
  } while (value != 0);
  if (negative) *--p = '-';
  put_integer(out, sp, p, static_cast<size_t>(end - p));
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
  const char spec[] = {'%', '.', '*', letter, '\0'};
  const char plain[] = {'%', letter, '\0'};
  int len = sp.have_precision ? snprintf(core, sizeof core, spec, precision, x)
                              : snprintf(core, sizeof core, plain, x);
  if (len < 0 || static_cast<size_t>(len) >= sizeof core) return;
  size_t n = static_cast<size_t>(len);
  // where the extra zeros go: before the exponent, or at the end
  const char *e = letter == 'e' ? static_cast<const char *>(memchr(core, 'e', n)) : nullptr;
  size_t split = e != nullptr ? static_cast<size_t>(e - core) : n;
  size_t total = n + zeros;
  size_t width = sp.width > 0 ? static_cast<size_t>(sp.width) : 0;
  size_t sign = 0;
  if (width > total && !sp.left) {
    if (sp.fill == '0' && std::isfinite(x)) {
      sign = core[0] == '-' ? 1 : 0;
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

static void put_float(format_buffer &out, const spec_state &sp, char letter, double x) {
  if (sp.width > FLOAT_WIDTH_LIMIT || (sp.have_precision && sp.precision > FLOAT_DIGITS_LIMIT)) {
    put_wide_float(out, sp, letter, x);
    return;
  }
  char spec[12];
  char *s = spec;
  *s++ = '%';
  if (sp.left) *s++ = '-';
  if (sp.fill == '0') *s++ = '0';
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

static void put_general(format_buffer &out, const spec_state &sp, double x) {
  char result[64];  // the C library keeps gcvt to 17 significant digits
  int digits = sp.precision > 0 ? sp.precision : 13;
  if (digits > 17) digits = 17;
  gcvt(x, digits, result);
  const char *text = result;
  size_t n = strlen(result);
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
      if (v->flags & F_NUMBER) {
        char byte = static_cast<char>(low_bits32(v->number) & 0xff);
        put_padded(out, sp, &byte, 1);
      } else {
        string_of(v);
        size_t n = v->string_length;
        size_t want = sp.precision > 0 ? static_cast<size_t>(sp.precision) : 1;
        put_padded(out, sp, v->string, n < want ? n : want);
      }
      break;
    case 's': {
      string_of(v);
      size_t n = v->string_length;
      if (sp.precision > 0 && static_cast<size_t>(sp.precision) < n) n = static_cast<size_t>(sp.precision);
      put_padded(out, sp, v->string, n);
      break;
    }
    case 'd':
    case 'u':
    case 'o':
    case 'x':
      put_digits(out, sp, c, low_bits32(number_of(v)));
      break;
    case 'e':
    case 'f':
      put_float(out, sp, c, number_of(v));
      break;
    case 'g':
      put_general(out, sp, number_of(v));
      break;
  }
}

// digits from f[i] on into a 32-bit target (wrapping like the machine word)
static int32_t read_number(const char *f, size_t n, size_t &i) {
  uint32_t value = 0;
  while (i < n && f[i] >= '0' && f[i] <= '9') value = value * 10 + static_cast<uint32_t>(f[i++] - '0');
  return static_cast<int32_t>(value);
}

// The engine proper: the specifications of format, taking arguments from rest.
static void run_format(format_buffer &out, node *format, node *rest) {
  const char *f = format->string;
  size_t n = format->string_length;
  size_t i = 0;
  size_t pending = 0;  // start of the literal stretch not yet copied
  while (i < n) {
    if (f[i] != '%') {
      i++;
      continue;
    }
    append(out, f + pending, i - pending);
    pending = i++;
    spec_state sp;
    bool reading = true;
    while (reading && i < n) {
      char c = f[i++];
      switch (c) {
        case '%':
          append(out, "%", 1);
          pending = i;
          reading = false;
          break;
        case '-':
          if (sp.left || sp.fill == '0')
            reading = false;
          else
            sp.left = true;
          break;
        case '0':
          if (sp.have_precision) {
            i--;
            sp.precision = read_number(f, n, i);
          } else if (sp.fill == '0' || sp.left) {
            reading = false;
          } else {
            sp.fill = '0';
            i--;
            sp.width = read_number(f, n, i);
          }
          break;
        case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
          i--;
          if (sp.have_precision)
            sp.precision = read_number(f, n, i);
          else
            sp.width = read_number(f, n, i);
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
        case 'l':
          if (sp.long_flag)
            reading = false;
          else
            sp.long_flag = true;
          break;
        case 'c': case 's': case 'd': case 'u': case 'o': case 'x': case 'e': case 'f': case 'g': {
          node *v = null_string_node;
          if (rest != nullptr) {
            v = eval_operand(rest->left);
            rest = rest->right;
          }
          convert(out, sp, c, v);
          release_temp(v);
          pending = i;
          reading = false;
          break;
        }
        default:  // abandoned: the conversion stays as text
          reading = false;
          break;
      }
    }
  }
  append(out, f + pending, n - pending);
  out.data[out.used] = '\0';
}

void format_into(format_buffer &out, node *args, FILE *(*sink)(void *), void *sink_arg) {
  // the format first: a next or exit in a function it calls leaves no buffer taken
  node *format;
  fetch_arg1(args, &format);
  string_of(format);
  out.sink = sink;
  out.sink_arg = sink_arg;
  out.write_errno = 0;
  if (spare_data != nullptr) {
    out.data = spare_data;
    out.capacity = spare_capacity;
    spare_data = nullptr;
  } else {
    out.data = static_cast<char *>(alloc_or_die(FIRST_CAPACITY, "format_values"));
    out.capacity = FIRST_CAPACITY;
  }
  out.used = 0;

  node *rest = args != nullptr ? args->right : nullptr;
  if (args != nullptr && args->left != nullptr && args->left->kind != N_value) {
    // an argument's evaluation must not pull the format away from under the scan
    for (node *cell = rest; cell != nullptr; cell = cell->right) {
      if (!harmless_operand(cell->left)) {
        format = secure_value(format);
        break;
      }
    }
  }

  try {
    run_format(out, format, rest);
  } catch (rule_transfer &) {  // next or exit in a function an argument called
    format_buffer_done(out);
    release_temp(format);
    throw;
  }
  release_temp(format);
}

node *format_values(node *args) {
  format_buffer buf;
  format_into(buf, args);
  node *result = newnode(N_value);
  if (buf.capacity > 2 * FIRST_CAPACITY && buf.used < buf.capacity / 2) {
    // a reused large buffer: keep it, and give the result its own exact copy
    result->string = static_cast<char *>(alloc_or_die(buf.used + 1, "format_values"));
    memcpy(result->string, buf.data, buf.used + 1);
    result->string_length = buf.used;
    format_buffer_done(buf);
  } else {
    result->string = buf.data;
    result->string_length = buf.used;
  }
  result->ref_count = 1;
  result->number = 0;
  result->flags = F_OWNED | F_TEMPORARY | F_STRING;
  return result;
}
