// The current record $0 and its fields: lazy splitting, field stores and rebuilding.

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interp/interp.h"
#include "io/byte_scan.h"
#include "io/csv.h"
#include "io/fields.h"
#include "main/globals.h"
#include "main/dialect.h"
#include "regex/regex.h"
#include "value/bytes.h"
#include "value/chars.h"
#include "value/diag.h"
#include "value/text.h"
#include "value/node.h"
#include "value/value.h"

node **field_table = nullptr;
int record_text_current = 1;
size_t field_high = 0;
const char *record_text = nullptr;
bool record_from_input = false;

static size_t field_capacity = 0;
// Field n (from 1) holds its value in cell n, which stays where it is for
// good: blocks of cells are added as records get wider, never moved or
// freed.  A record's field points at its cell once its value is made (until
// then at nothing, or at the empty value between fields); the next record's
// field n is made in the same cell, in the same buffer when nobody shares it.
constexpr size_t CELL_BLOCK_SHIFT = 6;
constexpr size_t CELL_BLOCK = size_t(1) << CELL_BLOCK_SHIFT;
// (never destroyed: the texts the cells hold stay reachable to the end)
static std::vector<node *> &field_cells = *new std::vector<node *>;
static node *cell_of(size_t n) { return &field_cells[n >> CELL_BLOCK_SHIFT][n & (CELL_BLOCK - 1)]; }
// a value of $0 that a record from input replaced and nobody else took: its
// node and buffer are what sub and gsub build the next new record text in
static node *spare_record = nullptr;
// Splitting only notes where each field lies in the record text; a slot of
// field_table stays null until the field's value is wanted, which then copies
// the bytes.  Offsets, not pointers: the text may move (keep_record_outside).
struct field_span {
  size_t start, length;
};
static field_span *field_spans = nullptr;
// the node of $0 while it holds a record read from input (text in place)
static node *record_node = nullptr;
static char empty_text[1] = "";

// the text this record's fields are split from, and how far that has got
static const char *record_start = empty_text;
static const char *record_end = empty_text;
static const char *split_cursor = empty_text;
static bool split_started = false;
static bool split_done = false;
// NF was counted before the split reached the end; the program may have
// changed it since, so reaching the end does not set it again
static bool nf_counted = false;

// the separator captured for the last record read from input
static const char *record_fs = " ";
static char *record_fs_copy = nullptr;
static size_t record_fs_room = 0;
static value fs_held = no_value();
static bool fs_paragraph = false;  // record_fs has the newline of RS = "" added

// a field was stored since $0 was last rebuilt; the OFS of that rebuild
static bool fields_dirty = false;
static char *rebuilt_ofs = nullptr;
static size_t rebuilt_ofs_len = 0;

// what a reference to a field beyond the last one sees
static node phantom_value;
static node *phantom_slot = nullptr;

// a record kept after the buffer it was read into went away
static char *kept_text = nullptr;

// the one-entry cache of compiled separators
static char *fs_regex_source = nullptr;
static rx_pattern *fs_regex = nullptr;
static bool fs_regex_folded = false;

// Store x into a special variable, keeping whatever the caller has pending.
static void set_var_number(node *var, double x) {
  node *v = var->held_value;
  if (v->flags == (F_OWNED | F_NUMBER | F_NUMVAL)) {
    // a number has no sharers (it is copied, not counted): change it in place
    v->number = x;
    return;
  }
  store_number(v, x);
}

void init_fields() {
  if (field_table == nullptr) {
    field_table = static_cast<node **>(alloc_or_die(sizeof(node *), "init_fields"));
    field_spans = static_cast<field_span *>(alloc_or_die(sizeof(field_span), "init_fields"));
    field_capacity = 0;
    record_node = newnode(N_value);
  }
  record_node->string = empty_text;
  record_node->string_length = 0;
  record_node->number = 0;
  record_node->flags = F_STRING | F_PERMANENT | F_STRNUM;
  field_table[0] = record_node;
  field_high = 0;
  record_text_current = 1;
  record_start = record_end = split_cursor = empty_text;
  split_started = split_done = nf_counted = false;
  fields_dirty = false;
  record_fs = " ";
  fs_held = no_value();
  phantom_value.kind = N_value;
  phantom_value.string = empty_text;
  phantom_value.string_length = 0;
  phantom_value.number = 0;
  phantom_value.flags = F_STRING | F_PERMANENT;
}

// The separator for the record just read.  The FS value seen last is held
// (a copy sharing its text), so while FS still has that very text it is unchanged.
[[gnu::noinline]] static void capture_new_fs(node *v, bool paragraph) {
  fs_paragraph = paragraph;
  const char *fs = current_fs_chars();
  std::string with_newline;
  if (paragraph && fs != nullptr && strcmp(fs, " ") != 0) {
    if (fs[1] == '\0') {  // one character: literal, as an octal escape
      char octal[8];
      snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(fs[0]));
      with_newline = octal;
    } else {
      with_newline.assign(1, '(');
      with_newline.append(fs);
      with_newline.push_back(')');
    }
    with_newline += "|\n";
    fs = with_newline.c_str();
  }
  fs_held = (v->flags & (F_OWNED | F_STRING | F_TEMPORARY)) == (F_OWNED | F_STRING) ? value_of(*v) : no_value();
  if (fs == nullptr) {
    record_fs = nullptr;
    return;
  }
  size_t n = strlen(fs) + 1;
  if (n > record_fs_room) {
    free(record_fs_copy);
    record_fs_copy = static_cast<char *>(alloc_or_die(n, "init_fields"));
    record_fs_room = n;
  }
  memcpy(record_fs_copy, fs, n);
  record_fs = record_fs_copy;
}

// (per record: the test that nothing changed is made inline)
static inline void capture_fs() {
  node *v = FS_var->held_value;
  // with RS = "", a newline separates fields whatever FS is, where the dialect says so
  bool paragraph = rules.paragraph_newline_fs && string_of(RS_var->held_value)->string_length == 0;
  if (same_value(v, fs_held) && paragraph == fs_paragraph) return;
  capture_new_fs(v, paragraph);
}

// Field i is no longer the record's: its cell keeps a buffer nobody shares
// for the next record, and lets go of a text that copies of it still share.
static void let_go(size_t i) {
  node *f = field_table[i];
  if (f != nullptr && f != null_string_node && (f->flags & F_STRING) && text_shared(f->string)) {
    text_drop(f->string);
    f->flags = 0;
  }
}

// A field value with a text block only it holds.
static bool reusable(node *f) {
  return f != null_string_node && f->kind == N_value &&
         (f->flags & (F_OWNED | F_TEMPORARY | F_PERMANENT | F_STRING)) == (F_OWNED | F_STRING) &&
         !text_shared(f->string);
}

node *take_spare_record() {
  node *f = spare_record;
  spare_record = nullptr;
  return f;
}

void give_back_spare_record(node *f) {
  if (spare_record == nullptr) {
    spare_record = f;
    return;
  }
  drop_ref(f);
}

void install_record(const char *text, size_t len) {
  set_var_number(NF_var, -1);
  for (size_t i = 1; i <= field_high; i++) let_go(i);
  field_high = 0;
  record_text_current = 1;
  fields_dirty = false;
  if (record_from_input) {
    record_from_input = false;
    node *f = field_table[0];
    if (f != record_node) {
      if (spare_record == nullptr && reusable(f))
        spare_record = f;
      else
        drop_ref(f);
    }
    capture_fs();
    record_node->string = const_cast<char *>(text);
    record_node->string_length = len;
    record_node->flags = F_STRING | F_PERMANENT | F_STRNUM;
    field_table[0] = record_node;
  } else if (rules.record_split_by_current_fs) {
    capture_fs();
  }
  record_start = split_cursor = text;
  record_end = text + len;
  split_started = split_done = nf_counted = false;
}

// Room in the table for field n.
[[gnu::noinline]] static void reserve_fields(size_t n) {
  if (n <= field_capacity) return;
  if (n >= SIZE_MAX / sizeof(field_span) / 2) alloc_or_die(SIZE_MAX, "set_field");  // reports
  size_t cap = field_capacity * 2 > n ? field_capacity * 2 : n;
  field_table = static_cast<node **>(realloc_or_die(field_table, (cap + 1) * sizeof(node *),
                                                    "set_field"));
  field_spans = static_cast<field_span *>(
      realloc_or_die(field_spans, (cap + 1) * sizeof(field_span), "set_field"));
  while (field_cells.size() << CELL_BLOCK_SHIFT <= cap) {
    auto *block = static_cast<node *>(alloc_or_die(CELL_BLOCK * sizeof(node), "set_field"));
    for (size_t i = 0; i < CELL_BLOCK; i++) {
      block[i].kind = N_value;
      block[i].code_index = 0;
      block[i].flags = 0;  // nothing yet
    }
    field_cells.push_back(block);
  }
  field_capacity = cap;
}

// Field n's cell holding a string of text[0..len), in its own buffer when
// that has room and nobody shares it.
static node *field_value(size_t n, const char *text, size_t len) {
  node *f = cell_of(n);
  if ((f->flags & F_STRING) && text_shared(f->string)) {
    text_drop(f->string);  // (let_go does so when the record changes)
    f->flags = 0;
  }
  if (!(f->flags & F_STRING)) {
    f->string = text_alloc(len + 1, "set_field");  // (a copy may keep it: no more than it needs)
  } else if (text_room(f->string) < len + 1) {
    text_drop(f->string);
    f->string = text_alloc(len < 32 ? 32 : len + 1, "set_field");
  } else {
    text_rewritten(f->string);
  }
  copy_bytes(f->string, text, len);
  f->string[len] = '\0';
  f->string_length = len;
  f->flags = F_OWNED | F_STRING | F_STRNUM;
  return f;
}

void set_field(size_t n, const char *text, size_t len, node *) {
  reserve_fields(n);
  for (size_t i = field_high + 1; i < n; i++) field_table[i] = null_string_node;
  field_table[n] = field_value(n, text, len);
  field_high = n;
}

// The store callback of record splitting: only where field n lies.
static inline void note_field(size_t n, const char *text, size_t len, node *) {
  if (n > field_capacity) reserve_fields(n);
  for (size_t i = field_high + 1; i < n; i++) field_table[i] = null_string_node;
  field_table[n] = nullptr;
  field_spans[n] = {static_cast<size_t>(text - record_start), len};
  field_high = n;
}

// note_field as a type of its own, so that the splitting loops inline it
struct note_store {
  void operator()(size_t n, const char *text, size_t len, node *array) const { note_field(n, text, len, array); }
};

// Slot n (1..field_high), its value made from the record text if not yet done.
static node **made_field(size_t n) {
  node **slot = &field_table[n];
  if (*slot == nullptr) *slot = field_value(n, record_start + field_spans[n].start, field_spans[n].length);
  return slot;
}

template <class Store>
static inline size_t split_with(size_t limit, const char *origin, const char **cursor, size_t len,
                                const char *sep, Store store, node *array);

// split_blank for the record itself, as far as limit: only where each field
// lies, with the splitting state held in locals.
static void note_blank_fields(size_t limit) {
  const char *lo = record_start, *end = record_end, *scan = split_cursor;
  size_t n = field_high;
  // blanks and tabs; newlines too where the dialect says so
  byte_scan blanks(lo, end, ' ', '\t', rules.newline_in_blanks ? '\n' : ' ');
  while (n < limit) {
    scan = blanks.next<false>(scan);
    if (scan == end) break;
    const char *start = scan;
    scan = blanks.next<true>(scan);
    if (++n > field_capacity) reserve_fields(n);
    field_table[n] = nullptr;
    field_spans[n] = {static_cast<size_t>(start - lo), static_cast<size_t>(scan - start)};
    if (scan == end || ++scan == end) break;
  }
  field_high = n;
  split_cursor = scan;
}

// Split whatever is left of the record, as far as limit.
static void split_more(size_t limit) {
  if (split_done) return;
  if (!split_started) {
    split_cursor = record_start;
    split_started = true;
  }
  size_t len = static_cast<size_t>(record_end - split_cursor);
  if (csv_mode)
    csv_split_with(limit, &split_cursor, len, note_store{}, set_field, nullptr);
  else if (record_fs != nullptr && record_fs[0] == ' ' && record_fs[1] == '\0')
    note_blank_fields(limit);
  else
    split_with(limit, record_start, &split_cursor, len, record_fs, note_store{}, nullptr);
  if (split_cursor == record_end) {
    split_done = true;
    if (!nf_counted) set_var_number(NF_var, static_cast<double>(field_high));
  }
}

// The number of fields of text[0..len) split at sep, found without splitting;
// -1 for a regular-expression separator, which only splitting can tell.
static ptrdiff_t count_fields(const char *text, size_t len, const char *sep) {
  size_t seplen = sep != nullptr ? strlen(sep) : 0;
  if (seplen >= 2) return -1;
  if (len == 0 || seplen == 0) return static_cast<ptrdiff_t>(char_mode ? char_count(text, len) : len);
  // a field starts at every non-blank after a blank or the start (newlines
  // are blanks where the dialect says so)
  if (sep[0] == ' ')
    return static_cast<ptrdiff_t>(count_runs_outside(text, len, ' ', '\t', rules.newline_in_blanks ? '\n' : ' '));
  return static_cast<ptrdiff_t>(1 + count_bytes_equal(text, len, sep[0]));
}

static bool ofs_changed(node *ofs) {
  return rebuilt_ofs == nullptr || ofs->string_length != rebuilt_ofs_len ||
         memcmp(ofs->string, rebuilt_ofs, rebuilt_ofs_len) != 0;
}

// The text of field i (1..field_high) for joining.
static const char *field_text(size_t i, size_t *len) {
  node *f = field_table[i];
  if (f == nullptr) {
    *len = field_spans[i].length;
    return record_start + field_spans[i].start;
  }
  f = string_of(f);
  *len = f->string_length;
  return f->string;
}

void fix_fields() {
  node *ofs = string_of(OFS_var->held_value);
  size_t total = 0, last = field_high, len;
  for (size_t i = 1; i <= last; i++) {
    field_text(i, &len);
    total += len;
  }
  char *text;
  if (last == 0) {
    text = text_alloc(1, "fix_fields");
  } else {
    total += (last - 1) * ofs->string_length;
    text = text_alloc(total + 1, "fix_fields");
    char *p = text;
    for (size_t i = 1; i <= last; i++) {
      const char *from = field_text(i, &len);
      // a field not made yet now lies in the new text
      if (field_table[i] == nullptr) field_spans[i].start = static_cast<size_t>(p - text);
      memcpy(p, from, len);
      p += len;
      if (i < last) {
        memcpy(p, ofs->string, ofs->string_length);
        p += ofs->string_length;
      }
    }
  }
  text[total] = '\0';
  record_start = text;
  record_end = split_cursor = text + total;
  split_started = split_done = true;
  node *value = newnode(N_value);
  value->string = text;
  value->string_length = total;
  value->flags = F_OWNED | F_STRING | F_STRNUM;
  node *old = field_table[0];
  field_table[0] = value;
  drop_ref(old);
  // remember the OFS it was joined with
  free(rebuilt_ofs);
  rebuilt_ofs = static_cast<char *>(alloc_or_die(ofs->string_length + 1, "fix_fields"));
  memcpy(rebuilt_ofs, ofs->string, ofs->string_length);
  rebuilt_ofs_len = ofs->string_length;
  fields_dirty = false;
}

void fields_follow_nf() {
  split_more(FIELD_LIMIT_ALL);
  record_text_current = 0;
  fields_dirty = true;
}

// After a store into NF (fields_follow_nf was called): the fields cut or
// extended with empty ones to NF's value.
static void apply_nf() {
  if (!split_done) return;
  double x = number_of(NF_var->held_value);
  if (x == static_cast<double>(field_high)) return;
  if (!(x >= 0)) fatal_error("NF set to negative value");
  if (x >= static_cast<double>(FIELD_LIMIT_ALL)) fatal_error("NF set to too large a value");
  auto n = static_cast<size_t>(x);
  if (n > field_high) {
    set_field(n, empty_text, 0, nullptr);
  } else {
    for (size_t i = n + 1; i <= field_high; i++) let_go(i);
    field_high = n;
  }
  set_var_number(NF_var, static_cast<double>(n));
  fields_dirty = true;
}

node **field_slot(size_t n, bool assign) {
  if (!record_text_current && rules.nf_rebuilds_record) apply_nf();
  if (n == 0) {
    if (!record_text_current) {
      split_more(FIELD_LIMIT_ALL);
      set_var_number(NF_var, static_cast<double>(field_high));
      // the same fields joined with the same OFS give the same text: keep the
      // value already there, which an expression may still be holding
      if (fields_dirty || ofs_changed(string_of(OFS_var->held_value))) fix_fields();
    }
    return &field_table[0];
  }
  if (assign) {
    record_text_current = 0;
    fields_dirty = true;
  }
  if (n <= field_high) return made_field(n);
  if (n == FIELD_LIMIT_ALL && !assign && !split_started) {
    size_t len = static_cast<size_t>(record_end - record_start);
    ptrdiff_t count = csv_mode ? csv_count_fields(record_start, len) : count_fields(record_start, len, record_fs);
    if (count >= 0) {
      set_var_number(NF_var, static_cast<double>(count));
      nf_counted = true;
      return nullptr;
    }
  }
  split_more(n);
  if (n == FIELD_LIMIT_ALL) return nullptr;
  if (n <= field_high) return made_field(n);
  if (!assign) {
    // beyond the last field: an empty value that is no field of the record
    phantom_value.flags = F_STRING | F_PERMANENT;
    // uninitialized where the dialect tells it from the empty string
    phantom_slot = rules.strnums ? null_string_node : &phantom_value;
    return &phantom_slot;
  }
  set_field(n, empty_text, 0, nullptr);
  set_var_number(NF_var, static_cast<double>(n));
  return &field_table[n];
}

node *field_cell(size_t n) {
  node **slot = field_slot(n, true);
  node *f = *slot;
  if (n != 0) {
    // the empty value between fields is no field's own: the field's cell takes it
    if (f != cell_of(n)) {
      put_value(cell_of(n), operand(f));
      *slot = cell_of(n);
    }
    return *slot;
  }
  // the record read from input is no cell: $0 gets one holding the same value
  if (f == null_string_node || (f->flags & (F_OWNED | F_PERMANENT)) != F_OWNED) {
    node *cell = new_cell();
    put_value(cell, operand(f));
    *slot = cell;
  }
  return *slot;
}

void keep_record_outside(const char *lo, size_t len) {
  uintptr_t a = reinterpret_cast<uintptr_t>(lo), b = a + len;
  auto inside = [a, b](const char *p) {
    uintptr_t x = reinterpret_cast<uintptr_t>(p);
    return x >= a && x <= b;
  };
  bool node_in = record_node != nullptr && inside(record_node->string);
  // the fields not made yet lie in the split text, also once it is all split
  bool split_in = inside(record_start);
  if (!node_in && !split_in) return;
  // an input record: record_node and the split text are the same bytes
  const char *from = node_in ? record_node->string : record_start;
  size_t n = node_in ? record_node->string_length : static_cast<size_t>(record_end - record_start);
  char *copy = static_cast<char *>(alloc_or_die(n + 1, "get"));
  memcpy(copy, from, n);
  copy[n] = '\0';
  if (split_in) {
    size_t done = static_cast<size_t>(split_cursor - record_start);
    record_start = copy;
    record_end = copy + n;
    split_cursor = copy + done;
  }
  if (node_in) {
    record_node->string = copy;
    record_node->string_length = n;
  }
  if (record_text != nullptr && inside(record_text)) record_text = copy;
  free(kept_text);
  kept_text = copy;
}

void keep_record_in_buffer(char *&buf, size_t len) {
  if (buf == nullptr) return;
  uintptr_t a = reinterpret_cast<uintptr_t>(buf), b = a + len;
  auto inside = [a, b](const char *p) {
    uintptr_t x = reinterpret_cast<uintptr_t>(p);
    return x >= a && x <= b;
  };
  if (!(record_node != nullptr && inside(record_node->string)) && !inside(record_start)) return;
  // every pointer into the block stays valid: the block is now the kept text
  free(kept_text);
  kept_text = buf;
  buf = nullptr;
}

// --- splitting ---

static bool fold_wanted() { return regex_fold_wanted(); }

// The compiled separator, from the cache when it still fits.
static rx_pattern *separator_pattern(const char *sep) {
  bool fold = fold_wanted();
  if (fs_regex != nullptr && strcmp(fs_regex_source, sep) == 0 && fs_regex_folded == fold)
    return fs_regex;
  rx_free(fs_regex);
  fs_regex = nullptr;
  free(fs_regex_source);
  size_t n = strlen(sep);
  fs_regex_source = static_cast<char *>(alloc_or_die(n + 1, "re_split"));
  memcpy(fs_regex_source, sep, n + 1);
  const char *err = nullptr;
  rx_pattern *p = rx_make(sep, n, fold, &err);
  if (p == nullptr) fatal_error("illegal regular expression for FS: `%s'", sep);
  fs_regex = p;
  fs_regex_folded = fold;
  return p;
}

ptrdiff_t re_split(const char *text, size_t len, const char *sep, rx_registers *bounds) {
  rx_pattern *p = separator_pattern(sep);
  return rx_search(p, text, len, 0, len, bounds);
}

// rx_search of text[0..len) as a part of the text that starts at origin: where
// the dialect says so "^" sees origin as the start, else text.  Offsets in the
// result and in regs are relative to text.  memo serves the searches of one split.
static ptrdiff_t search_part(rx_pattern *p, const char *origin, const char *text, size_t len,
                             size_t start, rx_registers *regs, rx_text_memo *memo) {
  if (!rules.fs_anchors_at_record_start || origin == text)
    return rx_search(p, text, len, start, len - start, regs, memo);
  size_t off = static_cast<size_t>(text - origin);
  ptrdiff_t pos = rx_search(p, origin, off + len, off + start, len - start, regs, memo);
  if (pos < 0) return pos;
  regs->start[0] -= static_cast<ptrdiff_t>(off);
  regs->end[0] -= static_cast<ptrdiff_t>(off);
  return pos - static_cast<ptrdiff_t>(off);
}

// The next separator in text[0..len), a part of the text that starts at
// origin: its match in regs, or false.  A match of the empty string separates
// only strictly inside the part; at its start it is passed over by one byte, so
// such a separator splits between characters.  Where the dialect says so,
// empty matches never separate.
static bool next_separator(rx_pattern *p, const char *origin, const char *text, size_t len,
                           rx_registers *regs, rx_text_memo *memo) {
  ptrdiff_t pos = search_part(p, origin, text, len, 0, regs, memo);
  while (!rules.empty_fs_match_splits && pos >= 0 && regs->end[0] == regs->start[0]) {
    size_t from = static_cast<size_t>(pos) + 1;
    pos = from > len ? -1 : search_part(p, origin, text, len, from, regs, memo);
  }
  while (pos >= 0 && regs->end[0] == regs->start[0]) {
    if (pos != 0) return static_cast<size_t>(pos) < len;
    if (len == 0) return false;
    pos = search_part(p, origin, text, len, 1, regs, memo);
  }
  return pos >= 0;
}

static size_t split_regex(size_t limit, const char *origin, const char *&scan, const char *end,
                          size_t count, rx_pattern *p, field_store_fn store, node *array) {
  rx_registers regs;
  rx_text_memo memo;  // the text does not change while it is split
  while (count < limit && next_separator(p, origin, scan, static_cast<size_t>(end - scan), &regs, &memo)) {
    store(++count, scan, static_cast<size_t>(regs.start[0]), array);
    scan += regs.end[0];
    if (scan == end) {
      // a separator at the very end leaves an empty last field: store it now,
      // so that reaching the end always means every field is stored
      store(++count, end, 0, array);
      return count;
    }
  }
  if (count < limit) {
    store(++count, scan, static_cast<size_t>(end - scan), array);
    scan = end;
  }
  return count;
}

template <class Store>
static size_t split_blank(size_t limit, const char *origin, const char *&scan, const char *end, size_t count,
                          Store store, node *array) {
  // blanks and tabs; newlines too where the dialect says so
  const char newline = rules.newline_in_blanks ? '\n' : ' ';
  byte_scan blanks(origin, end, ' ', '\t', newline);
  while (count < limit) {
    scan = blanks.next<false>(scan);
    if (scan == end) break;
    const char *start = scan;
    scan = blanks.next<true>(scan);
    store(++count, start, static_cast<size_t>(scan - start), array);
    if (scan == end) break;
    if (++scan == end) break;
  }
  return count;
}

template <class Store>
static size_t split_char(size_t limit, const char *origin, const char *&scan, const char *end, size_t count,
                         char sep, Store store, node *array) {
  if (scan == end) return count;
  byte_scan seps(origin, end, sep, sep, sep);
  while (count < limit) {
    const char *start = scan;
    if (*scan != sep) scan = seps.next<true>(scan);
    if (scan == end - 1 && *scan == sep) {
      // a final separator: its field and the empty one after it
      store(++count, start, static_cast<size_t>(scan - start), array);
      start = scan;
    }
    store(++count, start, static_cast<size_t>(scan - start), array);
    if (scan == end) break;
    if (++scan == end) break;
  }
  return count;
}

// the empty separator: every character is a field of its own
template <class Store>
static size_t split_each(size_t limit, const char *&scan, const char *end, size_t count,
                         Store store, node *array) {
  if (char_mode) {
    for (; count < limit && scan < end; scan += char_size(scan, end))
      store(++count, scan, char_size(scan, end), array);
    return count;
  }
  for (; count < limit && scan < end; scan++) store(++count, scan, 1, array);
  return count;
}

// the store as a plain function, for the paths where a call costs little
static field_store_fn plain_store(field_store_fn f) { return f; }
static field_store_fn plain_store(note_store) { return note_field; }

// split_fields with the store made a template argument, so that the record's
// own store (note_field) is inlined into the loops
template <class Store>
static inline size_t split_with(size_t limit, const char *origin, const char **cursor, size_t len,
                                const char *sep, Store store, node *array) {
  const char *scan = *cursor;
  const char *end = scan + len;
  size_t count = limit == SPLIT_LIMIT_ALL ? 0 : field_high;
  if (sep == nullptr || sep[0] == '\0')
    count = split_each(limit, scan, end, count, store, array);
  else if (sep[1] != '\0')
    count = split_regex(limit, origin, scan, end, count, separator_pattern(sep), plain_store(store), array);
  else if (sep[0] == ' ')
    count = split_blank(limit, origin, scan, end, count, store, array);
  else
    count = split_char(limit, origin, scan, end, count, sep[0], store, array);
  *cursor = scan;
  return count;
}

size_t split_fields(size_t limit, const char *origin, const char **cursor, size_t len,
                    const char *sep, field_store_fn store, node *array) {
  return split_with(limit, origin, cursor, len, sep, store, array);
}

size_t split_by_pattern(const char **cursor, size_t len, rx_pattern *p, field_store_fn store,
                        node *array) {
  const char *scan = *cursor;
  size_t count = split_regex(SPLIT_LIMIT_ALL, scan, scan, scan + len, 0, p, store, array);
  *cursor = scan;
  return count;
}
