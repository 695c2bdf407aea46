// Passing over input records that no main rule can match: the patterns' literals searched in the input buffer.
#include "io/skip.h"

#include <cstdint>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "io/csv.h"
#include "io/input.h"
#include "parse/parse.h"
#include "regex/accel.h"
#include "regex/ere.h"
#include "regex/regex.h"
#include "value/node.h"

bool record_skipping = false;

namespace {

// A rule's regex constant, and the next occurrence of its literal in the
// buffer the stamp names.
struct rule_literal {
  node *re;
  const rx_pattern *pattern = nullptr;  // the pattern `at` was found for
  unsigned long stamp = 0;              // 0: nothing found yet
  size_t seen = 0;                      // buffer bytes when `at` was found
  size_t at = 0;                        // offset from buf_start, or SIZE_MAX: none
  const rx_pattern *ere_for = nullptr;  // the POSIX pattern ere_literal was taken from
  rx_literal ere_literal{};
};

std::vector<rule_literal> literals;

// The regex constant of a pattern that is exactly "$0 ~ /re/" (a bare /re/), else null.
node *record_regex(node *pattern) {
  if (pattern == nullptr || pattern->kind != N_regex_match) return nullptr;
  node *field = pattern->left, *re = pattern->right;
  if (field == nullptr || field->kind != N_field_ref || re == nullptr || re->kind != N_regex_const)
    return nullptr;
  node *index = field->left;
  if (index == nullptr || index->kind != N_value || (index->flags & (F_NUMBER | F_STRING)) != F_NUMBER ||
      index->number != 0)
    return nullptr;
  return re;
}

// The literal every match of the rule's current pattern contains, or null.
const rx_literal *required_literal(rule_literal &r) {
  rx_pattern *p = constant_pattern(r.re);
  if (rx_accel_off & RX_NO_LITERAL) return nullptr;
  if (p->ere != nullptr) {
    if (r.ere_for != p) {
      r.ere_for = p;
      r.ere_literal = rx_literal{};
      if (const std::string *bytes = ere_required_ascii(p->ere)) r.ere_literal.bytes = *bytes;
    }
    return r.ere_literal.bytes.empty() ? nullptr : &r.ere_literal;
  }
  if (p->fastmap == nullptr) return nullptr;
  if (!p->fastmap_valid) rx_compile_fastmap(p);
  rx_accel *a = rx_accel_of(p);
  if (!a->graph_ok || a->literal.bytes.empty()) return nullptr;
  return &a->literal;
}

// The number of bytes c in p[0..n).
size_t count_byte(const char *p, size_t n, char c) {
  size_t count = 0, i = 0;
#ifdef __SSE2__
  const __m128i want = _mm_set1_epi8(c);
  while (n - i >= 16) {
    // per-lane counts of up to 255 blocks, then summed
    __m128i lanes = _mm_setzero_si128();
    for (int k = 0; k < 255 && n - i >= 16; k++, i += 16)
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), want));
    __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < n; i++) count += p[i] == c;
  return count;
}

}  // namespace

void plan_record_skipping() {
  record_skipping = false;
  literals.clear();
  if (csv_mode) return;
  for (node *cell = main_rules, *rule; (rule = next_rule(cell)) != nullptr;) {
    node *re = record_regex(rule->left);
    if (re == nullptr) {
      literals.clear();
      return;
    }
    literals.push_back(rule_literal{re, nullptr, 0, 0, 0, nullptr, rx_literal{}});
  }
  record_skipping = true;
}

// Where records that may match follow each other closely, looking ahead costs
// more than it saves: after a look that passed over nothing the next ones are
// left out, twice as many each time, up to MAX_PAUSE.
constexpr unsigned MAX_PAUSE = 64;
unsigned skip_pause_left = 0;
static unsigned pause_next = 0;

static size_t skip_now(inbuf *in);

size_t skip_unmatchable_records(inbuf *in) {
  size_t n = skip_now(in);
  if (n != 0) {
    pause_next = 0;
  } else {
    pause_next = pause_next == 0 ? 1 : pause_next < MAX_PAUSE ? 2 * pause_next : MAX_PAUSE;
    skip_pause_left = pause_next;
  }
  return n;
}

static size_t skip_now(inbuf *in) {
  int rs = get_rs();
  if (rs == 0 || in->buf_count <= 0) return 0;
  char *const pos = in->read_pos, *const end = in->buf_start + in->buf_count;
  if (pos >= end) return 0;
  const auto *t = reinterpret_cast<const unsigned char *>(in->buf_start);
  size_t len = static_cast<size_t>(in->buf_count), from = static_cast<size_t>(pos - in->buf_start);
  // the first place where some rule's literal occurs
  size_t first = len;
  for (rule_literal &r : literals) {
    const rx_literal *lit = required_literal(r);
    if (lit == nullptr) return 0;
    const rx_pattern *p = r.re->pattern;
    if (r.pattern != p || r.stamp != in->stamp || r.seen != len || (r.at != SIZE_MAX && r.at < from)) {
      r.at = rx_next_literal(*lit, t, len, from);
      r.pattern = p;
      r.stamp = in->stamp;
      r.seen = len;
    }
    if (r.at < first) first = r.at;
  }
  // every record ended before that place is passed over
  auto *sep = static_cast<char *>(memrchr(pos, rs, static_cast<size_t>(in->buf_start + first - pos)));
  if (sep == nullptr) return 0;
  if (sep + 1 == end) {
    // the record ended there may be the last of the input: it is read
    sep = static_cast<char *>(memrchr(pos, rs, static_cast<size_t>(sep - pos)));
    if (sep == nullptr) return 0;
  }
  in->read_pos = sep + 1;
  return count_byte(pos, static_cast<size_t>(sep + 1 - pos), static_cast<char>(rs));
}
