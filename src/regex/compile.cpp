// The pattern compiler: regular-expression text to byte code in one pass.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "regex/accel.h"
#include "regex/code.h"
#include "regex/regex.h"

// the syntax word; the language below is the one of 99: groups and the
// vertical bar without backslash, operators everywhere, escapes and [:class:]
// inside brackets, intervals {n,m}
static int rx_syntax = 0;

int rx_set_syntax(int syntax) {
  int old = rx_syntax;
  rx_syntax = syntax;
  return old;
}

static const char *const err_invalid = "Invalid regular expression";
static const char *const err_open = "Unmatched \\(";
static const char *const err_close = "Unmatched \\)";
static const char *const err_premature = "Premature end of regular expression";
static const char *const err_nesting = "Nesting too deep";
static const char *const err_too_big = "Regular expression too big";
static const char *const err_memory = "Memory exhausted";

constexpr int MAX_OPEN_GROUPS = 10;
constexpr ptrdiff_t NONE = -1;

struct group_entry {
  size_t after_start;     // where the group's contents begin
  ptrdiff_t pending_jump; // the enclosing level's pending alternative jump
  int number;
  size_t alt_start;       // the enclosing level's current alternative
};

struct compiler {
  rx_pattern *p;
  const unsigned char *pat;
  size_t len;
  size_t i;                // next pattern byte
  const unsigned char *fold;
  size_t out;              // output position
  ptrdiff_t last_start;    // code of the last repeatable item
  ptrdiff_t literal;       // the op_literal being extended
  size_t alt_start;        // start of the current alternative
  ptrdiff_t pending_jump;  // reserved jump at the end of the previous alternative
  group_entry groups[MAX_OPEN_GROUPS];
  int depth;
  int next_group;
  bool closed[10];         // groups 1-9 that have been closed
};

// Make room for need more bytes, doubling the code up to the limit.
static const char *make_room(compiler &c, size_t need) {
  rx_pattern *p = c.p;
  while (p->code_size - c.out < need) {
    if (p->code_size >= RX_CODE_LIMIT) return err_too_big;
    size_t size = p->code_size * 2;
    if (size > RX_CODE_LIMIT) size = RX_CODE_LIMIT;
    void *code = realloc(p->code, size);
    if (code == nullptr) return err_memory;
    p->code = static_cast<unsigned char *>(code);
    p->code_size = size;
  }
  return nullptr;
}

static unsigned fetch(compiler &c) {
  unsigned ch = c.pat[c.i++];
  return c.fold ? c.fold[ch] : ch;
}

// Open a gap of n bytes at position at.
static void insert_gap(compiler &c, size_t at, size_t n) {
  memmove(c.p->code + at + n, c.p->code + at, c.out - at);
  c.out += n;
}

// Point the reserved jump at position at to target.
static void patch_jump(compiler &c, size_t at, size_t target) {
  set_jump(c.p->code + at, op_jump,
           static_cast<ptrdiff_t>(target) - static_cast<ptrdiff_t>(at + 3));
}

static bool is_repeat_op(unsigned char ch) { return ch == '*' || ch == '+' || ch == '?'; }

constexpr int INTERVAL_MAX = 255;
constexpr int UNBOUNDED = -1;

// the bounds of an interval expression
struct interval {
  int low;
  int high;    // UNBOUNDED for {n,}
  size_t end;  // the pattern position after its "}"
};

// digits at pat[i...] as a bound of at most INTERVAL_MAX, or -1 when there are none
static int read_bound(const compiler &c, size_t &i) {
  if (i >= c.len || c.pat[i] < '0' || c.pat[i] > '9') return -1;
  int v = 0;
  while (i < c.len && c.pat[i] >= '0' && c.pat[i] <= '9') {
    v = v * 10 + (c.pat[i++] - '0');
    if (v > INTERVAL_MAX) return -1;
  }
  return v;
}

// True when pat[at...] is "{n}", "{n,}" or "{n,m}" with n <= m <= 255;
// anything else leaves the "{" an ordinary character.
static bool interval_at(const compiler &c, size_t at, interval &iv) {
  if (at >= c.len || c.pat[at] != '{') return false;
  size_t i = at + 1;
  iv.low = read_bound(c, i);
  if (iv.low < 0 || i >= c.len) return false;
  if (c.pat[i] == '}') {
    iv.high = iv.low;
  } else {
    if (c.pat[i++] != ',') return false;
    iv.high = UNBOUNDED;
    if (i < c.len && c.pat[i] != '}') {
      iv.high = read_bound(c, i);
      if (iv.high < iv.low) return false;
    }
    if (i >= c.len || c.pat[i] != '}') return false;
  }
  iv.end = i + 1;
  return true;
}

static void ordinary(compiler &c, unsigned ch) {
  unsigned char *code = c.p->code;
  interval unused;
  bool alone = c.i < c.len && (is_repeat_op(c.pat[c.i]) || c.pat[c.i] == '^' ||
                               interval_at(c, c.i, unused));
  if (c.literal == NONE || static_cast<size_t>(c.literal) + 2 + code[c.literal + 1] != c.out ||
      code[c.literal + 1] >= 127 || alone) {
    c.literal = static_cast<ptrdiff_t>(c.out);
    c.last_start = c.literal;
    code[c.out++] = op_literal;
    code[c.out++] = 0;
  }
  code[c.out++] = static_cast<unsigned char>(ch);
  code[c.literal + 1]++;
}

static void repeat_last(compiler &c, bool may_skip, bool may_repeat);

// "*", "+" and "?" taken together, the first one already read.
static void repetition(compiler &c, unsigned ch) {
  bool may_skip = false, may_repeat = false;
  for (;;) {
    if (ch != '+') may_skip = true;
    if (ch != '?') may_repeat = true;
    if (c.i >= c.len || !is_repeat_op(c.pat[c.i])) break;
    ch = c.pat[c.i++];
  }
  if (c.last_start == NONE) return;  // nothing to repeat
  repeat_last(c, may_skip, may_repeat);
}

// Wrap the last item in a loop (may_repeat) that may be skipped or must run
// once (may_skip); the caller has made room for 9 more bytes.
static void repeat_last(compiler &c, bool may_skip, bool may_repeat) {
  size_t at = static_cast<size_t>(c.last_start);
  size_t body = c.out - at;
  unsigned char *code = c.p->code;
  if (may_repeat) {
    c.out += 3;  // the loop jump; filled in once the head is in place
  }
  insert_gap(c, at, 3);
  size_t head = at;
  if (!may_skip) {
    insert_gap(c, at, 3);
    set_jump(code + at, op_push_dummy, 3);
    head = at + 3;
  }
  set_jump(code + head, op_push_alt, static_cast<ptrdiff_t>(body + (may_repeat ? 3 : 0)));
  if (may_repeat)
    set_jump(code + c.out - 3, op_loop_jump, -static_cast<ptrdiff_t>(body + 6));
  c.literal = NONE;
}

// The last item X taken low to high times, built from copies of its code:
// X{n} is n copies; X{n,} is n - 1 copies and X+ (X* when n is 0); X{n,m}
// is n copies and then m - n optional ones, each pushing the same exit, so
// that a failed copy skips all the later ones.  A group's copies keep its
// number and its one start, as under "*" and "+": the group reports the start
// of the first copy and the end of the last.
static const char *repeat_interval(compiler &c, const interval &iv) {
  size_t at = static_cast<size_t>(c.last_start);
  size_t body = c.out - at;
  c.literal = NONE;
  if (iv.high == 0) {  // X{0}: X goes
    c.out = at;
    c.last_start = NONE;
    return nullptr;
  }
  size_t copies = iv.high == UNBOUNDED ? static_cast<size_t>(iv.low > 0 ? iv.low : 1)
                                       : static_cast<size_t>(iv.high);
  size_t optional = iv.high == UNBOUNDED ? 0 : static_cast<size_t>(iv.high - iv.low);
  size_t size = copies * body + optional * 3 + (iv.high == UNBOUNDED ? 9 : 0);
  if (at + size + 10 > RX_CODE_LIMIT) return err_too_big;
  if (const char *err = make_room(c, size - body + 10)) return err;
  std::vector<unsigned char> item(c.p->code + at, c.p->code + c.out);
  unsigned char *code = c.p->code;
  c.out = at;
  std::vector<size_t> exits;
  for (size_t k = 0; k < copies; k++) {
    if (k + optional >= copies) {  // one of the optional copies
      exits.push_back(c.out);
      c.out += 3;
    }
    memcpy(code + c.out, item.data(), body);
    c.out += body;
  }
  for (size_t e : exits)
    set_jump(code + e, op_push_alt, static_cast<ptrdiff_t>(c.out) - static_cast<ptrdiff_t>(e + 3));
  if (iv.high == UNBOUNDED) {
    c.last_start = static_cast<ptrdiff_t>(c.out - body);  // the last copy loops
    repeat_last(c, iv.low == 0, true);
  }
  c.last_start = static_cast<ptrdiff_t>(at);
  return nullptr;
}

static void alternation(compiler &c) {
  insert_gap(c, c.alt_start, 3);
  // the alternative to try next starts after this alternative's own jump
  set_jump(c.p->code + c.alt_start, op_push_alt,
           static_cast<ptrdiff_t>(c.out + 3) - static_cast<ptrdiff_t>(c.alt_start + 3));
  if (c.pending_jump != NONE) patch_jump(c, static_cast<size_t>(c.pending_jump), c.out);
  c.pending_jump = static_cast<ptrdiff_t>(c.out);
  set_jump(c.p->code + c.out, op_jump, 0);
  c.out += 3;
  c.literal = NONE;
  c.last_start = NONE;
  c.alt_start = c.out;
}

static const char *begin_group(compiler &c) {
  if (c.depth == MAX_OPEN_GROUPS) return err_nesting;
  unsigned char *code = c.p->code;
  if (c.next_group < 10) {
    code[c.out++] = op_group_start;
    code[c.out++] = static_cast<unsigned char>(c.next_group);
  }
  c.groups[c.depth++] = {c.out, c.pending_jump, c.next_group, c.alt_start};
  c.next_group++;
  c.pending_jump = NONE;
  c.literal = NONE;
  c.last_start = NONE;
  c.alt_start = c.out;
  return nullptr;
}

static const char *end_group(compiler &c) {
  if (c.depth == 0) return err_close;
  const group_entry &g = c.groups[--c.depth];
  c.alt_start = g.alt_start;
  if (c.pending_jump != NONE) patch_jump(c, static_cast<size_t>(c.pending_jump), c.out);
  if (g.number < 10) {
    c.p->code[c.out++] = op_group_end;
    c.p->code[c.out++] = static_cast<unsigned char>(g.number);
    c.closed[g.number] = true;
  }
  c.literal = NONE;
  c.pending_jump = g.pending_jump;
  c.last_start = static_cast<ptrdiff_t>(g.after_start);
  return nullptr;
}

// the named character classes of a bracket expression, in the C locale
enum class_id { c_alpha, c_digit, c_alnum, c_upper, c_lower, c_space, c_blank,
                c_punct, c_print, c_graph, c_cntrl, c_xdigit, class_count };

constexpr const char *class_names[class_count] = {"alpha", "digit", "alnum", "upper",
                                                  "lower", "space", "blank", "punct",
                                                  "print", "graph", "cntrl", "xdigit"};

constexpr bool class_has(int k, unsigned ch) {
  bool upper = ch >= 'A' && ch <= 'Z', lower = ch >= 'a' && ch <= 'z';
  bool digit = ch >= '0' && ch <= '9';
  bool graph = ch > ' ' && ch < 127;
  switch (k) {
    case c_alpha: return upper || lower;
    case c_digit: return digit;
    case c_alnum: return upper || lower || digit;
    case c_upper: return upper;
    case c_lower: return lower;
    case c_space: return ch == ' ' || (ch >= '\t' && ch <= '\r');
    case c_blank: return ch == ' ' || ch == '\t';
    case c_punct: return graph && !upper && !lower && !digit;
    case c_print: return graph || ch == ' ';
    case c_graph: return graph;
    case c_cntrl: return ch < ' ' || ch == 127;
    case c_xdigit: return digit || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    default: return false;
  }
}

// The class named by "[:name:]" at pat[i...], or -1 (then "[" is an ordinary member).
static int class_at(const compiler &c, size_t i, size_t &end) {
  if (i + 1 >= c.len || c.pat[i] != '[' || c.pat[i + 1] != ':') return -1;
  size_t from = i + 2;
  size_t to = from;
  while (to < c.len && c.pat[to] >= 'a' && c.pat[to] <= 'z') to++;
  if (to + 1 >= c.len || c.pat[to] != ':' || c.pat[to + 1] != ']') return -1;
  for (int k = 0; k < class_count; k++) {
    if (strlen(class_names[k]) == to - from && memcmp(class_names[k], c.pat + from, to - from) == 0) {
      end = to + 2;
      return k;
    }
  }
  return -1;
}

// a member of a set, translated already
static void add_member(unsigned char *bits, unsigned ch) {
  bits[ch >> 3] |= static_cast<unsigned char>(1u << (ch & 7));
}

// One member character: a backslash stands for the character after it.
static const char *set_char(compiler &c, unsigned &ch) {
  ch = fetch(c);
  if (ch != '\\') return nullptr;
  if (c.i >= c.len) return err_premature;
  ch = fetch(c);
  return nullptr;
}

static const char *bracket(compiler &c) {
  if (const char *err = make_room(c, 35)) return err;
  c.last_start = static_cast<ptrdiff_t>(c.out);
  unsigned char *insn = c.p->code + c.out;
  unsigned char op = op_set;
  if (c.i < c.len && c.pat[c.i] == '^') {
    c.i++;
    op = op_not_set;
  }
  insn[0] = op;
  insn[1] = 32;
  unsigned char *bits = insn + 2;
  memset(bits, 0, 32);
  bool first = true;
  for (;;) {
    if (c.i >= c.len) return err_premature;
    size_t end;
    int k = class_at(c, c.i, end);
    if (k >= 0) {
      // a class is members only: a "-" after it is an ordinary member
      for (unsigned ch = 0; ch < 256; ch++)
        if (class_has(k, ch)) add_member(bits, c.fold ? c.fold[ch] : ch);
      c.i = end;
      first = false;
      continue;
    }
    if (c.pat[c.i] == ']' && !first) {
      c.i++;
      break;
    }
    first = false;
    unsigned lo, hi;
    if (const char *err = set_char(c, lo)) return err;
    hi = lo;
    if (c.i < c.len && c.pat[c.i] == '-') {
      if (c.i + 1 >= c.len) return err_premature;
      if (c.pat[c.i + 1] != ']') {
        c.i++;
        if (const char *err = set_char(c, hi)) return err;
      }
    }
    for (unsigned ch = lo; ch <= hi; ch++) add_member(bits, ch);
  }
  unsigned length = 32;
  while (length > 0 && bits[length - 1] == 0) length--;
  insn[1] = static_cast<unsigned char>(length);
  c.out += 2 + length;
  return nullptr;
}

static const char *escape(compiler &c) {
  if (c.i >= c.len) return err_invalid;
  unsigned ch = c.pat[c.i++];  // not translated
  unsigned char *code = c.p->code;
  unsigned char op = 0;
  switch (ch) {
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      if (!c.closed[ch - '0']) break;
      c.last_start = static_cast<ptrdiff_t>(c.out);
      code[c.out++] = op_backref;
      code[c.out++] = static_cast<unsigned char>(ch - '0');
      return nullptr;
    case 'w':
    case 'W':
      c.last_start = static_cast<ptrdiff_t>(c.out);
      code[c.out++] = ch == 'w' ? op_word_char : op_not_word_char;
      return nullptr;
    case '<': op = op_word_start; break;
    case '>': op = op_word_end; break;
    case 'b': op = op_word_boundary; break;
    case 'B': op = op_not_word_boundary; break;
    case '`': op = op_text_start; break;
    case '\'': op = op_text_end; break;
    default:
      break;
  }
  if (op != 0) {
    code[c.out++] = op;  // an assertion: the last item stays repeatable
    return nullptr;
  }
  ordinary(c, c.fold ? c.fold[ch] : ch);
  return nullptr;
}

const char *rx_compile(const char *pattern, size_t len, rx_pattern *p) {
  if (p->code_size == 0) {
    void *code = realloc(p->code, 28);
    if (code == nullptr) return err_memory;
    p->code = static_cast<unsigned char *>(code);
    p->code_size = 28;
  }
  p->fastmap_valid = 0;
  p->code_used = 0;
  rx_accel_free(p->accel);
  p->accel = nullptr;
  compiler c;
  c.p = p;
  c.pat = reinterpret_cast<const unsigned char *>(pattern);
  c.len = len;
  c.i = 0;
  c.fold = p->fold_table;
  c.out = 0;
  c.last_start = NONE;
  c.literal = NONE;
  c.alt_start = 0;
  c.pending_jump = NONE;
  c.depth = 0;
  c.next_group = 1;
  memset(c.closed, 0, sizeof c.closed);

  while (c.i < c.len) {
    if (const char *err = make_room(c, 10)) return err;
    const char *err = nullptr;
    unsigned ch = fetch(c);
    switch (ch) {
      case '^': p->code[c.out++] = op_line_start; break;
      case '$': p->code[c.out++] = op_line_end; break;
      case '(': err = begin_group(c); break;
      case ')': err = end_group(c); break;
      case '|': alternation(c); break;
      case '*': case '+': case '?': repetition(c, ch); break;
      case '.':
        c.last_start = static_cast<ptrdiff_t>(c.out);
        p->code[c.out++] = op_any;
        break;
      case '[': err = bracket(c); break;
      case '{': {
        interval iv;
        if (c.last_start != NONE && interval_at(c, c.i - 1, iv)) {
          c.i = iv.end;
          err = repeat_interval(c, iv);
        } else {
          ordinary(c, ch);
        }
        break;
      }
      case '\\': err = escape(c); break;
      default: ordinary(c, ch); break;
    }
    if (err) return err;
  }
  if (c.pending_jump != NONE) patch_jump(c, static_cast<size_t>(c.pending_jump), c.out);
  if (c.depth > 0) return err_open;
  p->code_used = c.out;
  return nullptr;
}
