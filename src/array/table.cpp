// The array hash table: compact elements in stable blocks, ordered chains for scans, and the indexes that find an element without walking them.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "array/integer_hash.h"
#include "array/table.h"
#include "interp/interp.h"
#include "main/dialect.h"
#include "value/bytes.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

/*
** Identity.  A chain walk takes the first element of the bucket (newest first)
** whose subscript compares equal to the one looked for; the comparison is
** numeric when both sides are numbers or look like numbers, and by bytes
** otherwise.  Since an element's subscript keeps its kind, that first element
** is the newer of:
**   - the numeric element of this bucket with the same number, when the
**     subscript looked for is numeric and its number finite (there is at most
**     one: a second would have been found instead of made);
**   - the newest element with the same bytes that is compared by bytes: any
**     element when the subscript looked for is not numeric, else one that is
**     not numeric itself (or keeps a copy of the very same value).
** The text index holds every element.  A numeric element whose subscript is
** the plain digits of a whole number (KEY_INTEGER, by far the most common) is
** found by number through the text index under those digits; any other
** numeric element (KEY_OTHER) keeps a copy of its subscript value and sits in the number
** index.
*/

uint64_t array_deletions = 0;

// Element storage: blocks of BLOCK_SIZE records that never move, a free list
// through chain_next.
constexpr unsigned BLOCK_SHIFT = 12;
constexpr size_t BLOCK_SIZE = size_t(1) << BLOCK_SHIFT;
// never destroyed: elements stay reachable until the process ends
static std::vector<element *> &blocks = *new std::vector<element *>;
static size_t used_in_last = BLOCK_SIZE;  // records handed out of the newest block
static elem_id free_elements = 0;

element *element_at(elem_id id) {
  id--;
  return &blocks[id >> BLOCK_SHIFT][id & (BLOCK_SIZE - 1)];
}

// a new block of element records
[[gnu::noinline]] static void add_block() {
  if (blocks.size() >= (size_t(UINT32_MAX) >> BLOCK_SHIFT)) alloc_or_die(SIZE_MAX / 2, "assoc_lookup");
  blocks.push_back(static_cast<element *>(alloc_or_die(sizeof(element) * BLOCK_SIZE, "assoc_lookup")));
  used_in_last = 0;
}

static inline elem_id element_alloc() {
  if (free_elements != 0) {
    elem_id id = free_elements;
    free_elements = element_at(id)->chain_next;
    return id;
  }
  if (used_in_last == BLOCK_SIZE) add_block();
  return static_cast<elem_id>(((blocks.size() - 1) << BLOCK_SHIFT) + used_in_last++ + 1);
}

static void element_free(elem_id id) {
  element *e = element_at(id);
  e->chain_next = free_elements;
  free_elements = id;
}

// the number that plain digits stand for (optional '-', no leading zero, 32-bit range), else -1
static inline int64_t plain_digits_value(const char *s, size_t len) {
  if (len == 0 || len > 11) return -1;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == len || s[i] < '0' || s[i] > '9' || (s[i] == '0' && len != 1)) return -1;
  int64_t v = 0;
  for (; i < len; i++) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return -1;
  return static_cast<int64_t>(static_cast<uint32_t>(static_cast<int32_t>(v)));
}

uint64_t integer_hash(int32_t v) { return integer_hash_inline(v); }

// The bytes p[0..n) (1 <= n <= 7) as a little-endian number, zero above
// them: what a copy into a zeroed word gives, without the call.
static inline uint64_t load_tail(const char *p, size_t n) {
  if (n >= 4) {
    uint32_t lo, hi;
    memcpy(&lo, p, 4);
    memcpy(&hi, p + n - 4, 4);
    return lo | uint64_t(hi) << ((n - 4) * 8);  // the overlap has the same bytes in both
  }
  auto byte = [p](size_t i) { return uint64_t(static_cast<unsigned char>(p[i])) << (i * 8); };
  return byte(0) | byte(n / 2) | byte(n - 1);
}

// the hash of bytes that are not the plain digits of a number
static inline uint64_t bytes_hash(const char *s, size_t len) {
  const uint64_t m = 0xc6a4a7935bd1e995ULL;
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ (len * m);
  size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t k;
    memcpy(&k, s + i, 8);
    k *= m;
    k ^= k >> 47;
    k *= m;
    h ^= k;
    h *= m;
  }
  if (i < len) {
    uint64_t k;
    if (len >= 8) {
      // the last eight bytes, shifted down to the ones left
      memcpy(&k, s + len - 8, 8);
      k >>= (8 - (len - i)) * 8;
    } else {
      k = load_tail(s + i, len - i);
    }
    h ^= k;
    h *= m;
  }
  h ^= h >> 47;
  h *= m;
  h ^= h >> 47;
  return h;
}

uint64_t text_hash_of(const char *s, size_t len) {
  int64_t digits = plain_digits_value(s, len);
  if (digits >= 0) return integer_hash_inline(static_cast<int32_t>(static_cast<uint32_t>(digits)));
  return bytes_hash(s, len);
}

static uint64_t number_hash(double key, unsigned bucket) {
  uint64_t bits;
  memcpy(&bits, &key, sizeof bits);
  // whole numbers leave the low bits of a double zero: mix the high bits down
  uint64_t h = bits ^ (uint64_t(bucket) << 56);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  return h ^ (h >> 33);
}

constexpr size_t INDEX_START = 8;

// n zeroed slots of size bytes: a large block comes zeroed from the system
static void *zeroed_alloc(size_t n, size_t size) {
  void *p = calloc(n, size);
  if (p == nullptr) {
    p = alloc_or_die(n * size, "assoc_lookup");  // reports the failure
    memset(p, 0, n * size);
  }
  return p;
}

static elem_id *slots_alloc(size_t n) { return static_cast<elem_id *>(zeroed_alloc(n, sizeof(elem_id))); }

static uint64_t *text_slots_alloc(size_t n) { return static_cast<uint64_t *>(zeroed_alloc(n, sizeof(uint64_t))); }

// a text-index slot: the hash's low half above the element number
static uint64_t text_slot(uint32_t h, elem_id id) { return (uint64_t(h) << 32) | id; }
static uint32_t slot_hash(uint64_t v) { return static_cast<uint32_t>(v >> 32); }
static elem_id slot_id(uint64_t v) { return static_cast<elem_id>(v); }

// emptied tables kept for the next arrays (the local arrays of calls come and go)
constexpr int SPARE_TABLES = 8;
static assoc_table *spare_tables[SPARE_TABLES];
static int spare_count = 0;

assoc_table *table_of(node *array) {
  if (array->array_table == nullptr || array->kind != N_array_variable) {
    if (array->array_table == nullptr) {
      assoc_table *t;
      if (spare_count > 0) {
        t = spare_tables[--spare_count];
      } else {
        t = static_cast<assoc_table *>(alloc_or_die(sizeof(assoc_table), "assoc_lookup"));
        memset(t, 0, sizeof *t);
        t->text_slots = text_slots_alloc(INDEX_START);
        t->text_mask = INDEX_START - 1;
        t->num_slots = slots_alloc(INDEX_START);
        t->num_mask = INDEX_START - 1;
      }
      array->array_table = t;
    }
    array->kind = N_array_variable;
  }
  return array->array_table;
}

// the subscript bytes an element keeps
static const char *key_bytes(const element *e, size_t *len) {
  if (e->key_kind == KEY_OTHER) {
    *len = e->extra->subscript.string_length;
    return e->extra->subscript.string;
  }
  if (e->long_key) {
    memcpy(len, e->long_bytes, sizeof *len);
    return e->long_bytes + sizeof *len;
  }
  *len = e->key_len;
  return e->bytes;
}

static uint32_t short_length(size_t len) { return len < UINT32_MAX ? static_cast<uint32_t>(len) : UINT32_MAX; }

// Whether a[0..n) and b[0..n) are equal, n <= KEY_INLINE, by loads that stay inside both.
static inline bool same_short_bytes(const char *a, const char *b, size_t n) {
  auto eq8 = [](const char *x, const char *y) {
    uint64_t u, v;
    memcpy(&u, x, 8);
    memcpy(&v, y, 8);
    return u == v;
  };
  auto eq4 = [](const char *x, const char *y) {
    uint32_t u, v;
    memcpy(&u, x, 4);
    memcpy(&v, y, 4);
    return u == v;
  };
  if (n >= 8) return eq8(a, b) && eq8(a + n - 8, b + n - 8);
  if (n >= 4) return eq4(a, b) && eq4(a + n - 4, b + n - 4);
  if (n == 0) return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

// same_text for a key kept outside the element
[[gnu::noinline]] static bool same_outside_text(const element *e, const char *s, size_t len) {
  size_t have;
  const char *p = key_bytes(e, &have);
  return have == len && memcmp(p, s, len) == 0;
}

static inline bool same_text(const element *e, const char *s, size_t len) {
  if (e->key_len != short_length(len)) return false;
  if (e->key_kind != KEY_OTHER && !e->long_key) return same_short_bytes(e->bytes, s, len);
  return same_outside_text(e, s, len);
}

static bool plain_integer(const node *s, double key);
static double number_key(node *s);

// Whether a subscript is looked up by its number.  Where subscripts are
// strings only, the text of a whole number in plain digits still is (the
// number and the text then tell the same key).
static inline bool is_numeric_value(const node *s) {
  if (rules.subscripts_are_strings) {
    if (s->flags & F_NUMVAL) {
      // a whole number's text is its plain digits there
      double x = s->number;
      return x >= 0 && x < 1e11 && std::trunc(x) == x && !std::signbit(x);
    }
    return is_numeric_string(s->string) && plain_integer(s, number_key(const_cast<node *>(s)));
  }
  if (number_current(const_cast<node *>(s))) return true;
  // what is_numeric_string looks at first: a digit or '.', after an optional '-'
  char c = s->string[0];
  if (c != '-' && c != '.' && (c < '0' || c > '9')) return false;
  return is_numeric_string(s->string);
}

static double number_key(node *s) {
  double x = (s->flags & F_NUMBER) ? s->number : string_to_number(s->string, s->string_length);
  return x == 0 ? 0.0 : x;  // -0 and 0 are one number
}

// the plain digits of a whole number of the 32-bit range; 0 when x is not one
static size_t integer_digits(double x, char out[12]) {
  if (!(x >= INT32_MIN && x <= INT32_MAX) || static_cast<double>(static_cast<int32_t>(x)) != x) return 0;
  int64_t v = static_cast<int32_t>(x);
  char rev[12];
  size_t n = 0;
  uint64_t u = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
  do {
    rev[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  size_t len = 0;
  if (v < 0) out[len++] = '-';
  while (n > 0) out[len++] = rev[--n];
  return len;
}

// the number of a KEY_INTEGER element
static double integer_key(const element *e) {
  int64_t v = 0;
  size_t i = e->bytes[0] == '-' ? 1 : 0;
  for (size_t j = i; j < e->key_len; j++) v = v * 10 + (e->bytes[j] - '0');
  return static_cast<double>(i ? -v : v);
}

// whether a numeric subscript with number key is kept as KEY_INTEGER
static bool plain_integer(const node *s, double key) {
  if (s->string_length > 11 || (number_current(const_cast<node *>(s)) && std::signbit(s->number))) return false;
  char digits[12];
  size_t n = integer_digits(key, digits);
  return n != 0 && n == s->string_length && memcmp(digits, s->string, n) == 0;
}

// the newer of two distinct elements of bucket b
[[gnu::noinline]] static element *newer_of(assoc_table *t, unsigned b, element *x, element *y) {
  for (elem_id id = t->buckets[b]; id != 0;) {
    element *e = element_at(id);
    if (e == x || e == y) return e;
    id = e->chain_next;
  }
  return x;
}

// keep the newer of a candidate found before and one found now (same bytes, so the same bucket)
static void keep_newer(assoc_table *t, element *&kept, element *found) {
  kept = kept == nullptr ? found : newer_of(t, found->bucket, kept, found);
}

// The element of bucket b kept in the number index under key, or null.
static element *find_in_number_index(const assoc_table *t, double key, unsigned b) {
  if (t->num_count == 0) return nullptr;
  for (elem_id d = t->num_slots[number_hash(key, b) & t->num_mask]; d != 0;) {
    element *e = element_at(d);
    if (e->bucket == b && e->extra->key == key) return e;
    d = e->extra->num_next;
  }
  return nullptr;
}

// where the probe sequence of hash h ended, at the empty slot i
static void remember_miss(assoc_table *t, uint64_t h, size_t i) {
  t->miss_hash = h;
  t->miss_slot = i;
  t->miss_valid = true;
}

// the newer of the elements found by text and by number (either may be null)
static element *newer_found(assoc_table *t, unsigned b, element *by_text, element *by_number) {
  if (by_text == nullptr) return by_number;
  if (by_number == nullptr || by_number == by_text) return by_text;
  return newer_of(t, b, by_text, by_number);
}

// The numeric case's walk over the elements with the bytes text[0..len) (the
// probe sequence of hash h): by_number gets one kept as a whole number equal
// to key, by_text the newest kept as text or by the very value s.  With
// DIGITS the text is key's plain digits, so a whole number kept with the
// same bytes is key itself.  The miss is remembered.
template <bool DIGITS>
static inline void probe_numeric(assoc_table *t, node *s, const char *text, size_t len, uint64_t h,
                                 double key, element *&by_text, element *&by_number) {
  uint32_t h32 = static_cast<uint32_t>(h);
  size_t mask = t->text_mask;
  const uint64_t *slots = t->text_slots;
  bool finite = DIGITS || std::isfinite(key);
  size_t i = h & mask;
  for (; slots[i] != 0; i = (i + 1) & mask) {
    if (slot_hash(slots[i]) != h32) continue;
    element *e = element_at(slot_id(slots[i]));
    if (!same_text(e, text, len)) continue;
    if (e->key_kind == KEY_INTEGER) {
      if (DIGITS || (finite && integer_key(e) == key)) by_number = e;
    } else if (e->key_kind == KEY_TEXT || same_value(s, e->extra->subscript)) {
      keep_newer(t, by_text, e);
    }
  }
  remember_miss(t, h, i);
}

// The newest element with the bytes text[0..len) (the probe sequence of hash
// h), whatever its kind: what a subscript that is not numeric finds.  The
// miss is remembered.
static inline element *find_by_bytes(assoc_table *t, const char *text, size_t len, uint64_t h) {
  uint32_t h32 = static_cast<uint32_t>(h);
  size_t mask = t->text_mask;
  const uint64_t *slots = t->text_slots;
  // elements with the same bytes end the probe sequence's cluster in no
  // particular order: every match is looked at, and the newest kept
  element *found = nullptr;
  size_t i = h & mask;
  for (; slots[i] != 0; i = (i + 1) & mask) {
    if (slot_hash(slots[i]) != h32) continue;
    element *e = element_at(slot_id(slots[i]));
    if (same_text(e, text, len)) keep_newer(t, found, e);
  }
  remember_miss(t, h, i);
  return found;
}

element *table_find(assoc_table *t, node *s, unsigned b, uint64_t h) {
  const char *text = s->string;
  size_t len = s->string_length;
  size_t mask = t->text_mask;
  const uint64_t *slots = t->text_slots;
  if (!is_numeric_value(s)) return find_by_bytes(t, text, len, h);
  double key = number_key(s);
  bool finite = std::isfinite(key);
  element *by_text = nullptr, *by_number = nullptr;
  probe_numeric<false>(t, s, text, len, h, key, by_text, by_number);
  if (finite && by_number == nullptr) {
    char digits[12];
    size_t n = integer_digits(key, digits);
    if (n != 0 && !(n == len && memcmp(digits, text, n) == 0)) {
      // the plain digits of the number differ from the text: look for them too
      uint64_t dh = text_hash_of(digits, n);
      uint32_t dh32 = static_cast<uint32_t>(dh);
      for (size_t i = dh & mask; slots[i] != 0; i = (i + 1) & mask) {
        if (slot_hash(slots[i]) != dh32) continue;
        element *e = element_at(slot_id(slots[i]));
        if (e->key_kind == KEY_INTEGER && e->bucket == b && same_text(e, digits, n)) {
          by_number = e;
          break;
        }
      }
    }
    if (by_number == nullptr) by_number = find_in_number_index(t, key, b);
  }
  return newer_found(t, b, by_text, by_number);
}

element *table_find_integer(assoc_table *t, node *s, const char *text, size_t len, int32_t v, unsigned b,
                            uint64_t h) {
  // table_find's numeric case, knowing that the number is v and the text its
  // plain digits: an element with the same bytes kept as KEY_INTEGER has that
  // very number, and there are no other digits to look for
  element *by_text = nullptr, *by_number = nullptr;
  probe_numeric<true>(t, s, text, len, h, v, by_text, by_number);
  if (by_number == nullptr) by_number = find_in_number_index(t, v, b);
  return newer_found(t, b, by_text, by_number);
}

// put an element into a free slot of the text index
static void text_place(uint64_t *slots, size_t mask, uint64_t v) {
  size_t i = slot_hash(v) & mask;
  while (slots[i] != 0) i = (i + 1) & mask;
  slots[i] = v;
}

// Double the text index.
static void grow_text_index(assoc_table *t) {
  size_t old_n = t->text_mask + 1, n = old_n * 2;
  uint64_t *slots = text_slots_alloc(n);
  for (size_t i = 0; i < old_n; i++)
    if (t->text_slots[i] != 0) text_place(slots, n - 1, t->text_slots[i]);
  free(t->text_slots);
  t->text_slots = slots;
  t->text_mask = n - 1;
}

// Take element id out of the text index, moving later members of its cluster back.
static void text_unplace(assoc_table *t, uint32_t h, elem_id id) {
  t->miss_valid = false;  // moving members back can open a gap before that slot
  uint64_t *slots = t->text_slots;
  size_t mask = t->text_mask;
  size_t i = h & mask;
  while (slot_id(slots[i]) != id) i = (i + 1) & mask;
  for (size_t j = i;;) {
    slots[i] = 0;
    for (;;) {
      j = (j + 1) & mask;
      if (slots[j] == 0) return;
      size_t home = slot_hash(slots[j]) & mask;
      // slots[j] may move to i when its home is not cyclically in (i, j]
      if (i <= j ? (home <= i || home > j) : (home <= i && home > j)) break;
    }
    slots[i] = slots[j];
    i = j;
  }
}

static void grow_num_index(assoc_table *t) {
  size_t old_n = t->num_mask + 1, n = old_n * 2;
  elem_id *slots = slots_alloc(n);
  for (size_t i = 0; i < old_n; i++) {
    for (elem_id id = t->num_slots[i], next; id != 0; id = next) {
      element *e = element_at(id);
      next = e->extra->num_next;
      size_t j = number_hash(e->extra->key, e->bucket) & (n - 1);
      e->extra->num_next = slots[j];
      slots[j] = id;
    }
  }
  free(t->num_slots);
  t->num_slots = slots;
  t->num_mask = n - 1;
}

// put element id at the head of bucket b and into the indexes (h its text hash)
static void link_element(assoc_table *t, elem_id id, element *e, unsigned b, uint64_t h, double key) {
  e->chain_prev = 0;
  e->chain_next = t->buckets[b];
  if (e->chain_next != 0) element_at(e->chain_next)->chain_prev = id;
  t->buckets[b] = id;

  // at most half full, so that lookups walk short runs; three quarters once
  // the index is very large, where its room starts to count
  size_t slots = t->text_mask + 1;
  if (++t->count > (slots <= (size_t(1) << 22) ? slots / 2 : slots / 4 * 3)) {
    grow_text_index(t);
    t->miss_valid = false;
  }
  uint64_t v = text_slot(static_cast<uint32_t>(h), id);
  if (t->miss_valid && t->miss_hash == h && t->text_slots[t->miss_slot] == 0)
    t->text_slots[t->miss_slot] = v;  // where the lookup that missed ended
  else
    text_place(t->text_slots, t->text_mask, v);

  if (e->key_kind == KEY_OTHER && e->extra->in_num_index) {
    if (++t->num_count > t->num_mask + 1) grow_num_index(t);
    elem_id *ns = &t->num_slots[number_hash(key, b) & t->num_mask];
    e->extra->num_next = *ns;
    *ns = id;
  }
}

element *table_insert_integer(assoc_table *t, const char *text, size_t len, unsigned b, uint64_t h) {
  elem_id id = element_alloc();
  element *e = element_at(id);
  e->key_len = static_cast<uint32_t>(len);
  e->bucket = static_cast<uint8_t>(b);
  e->had_number = 1;
  e->long_key = 0;
  init_cell(&e->cell);
  e->key_kind = KEY_INTEGER;
  copy_bytes(e->bytes, text, len);
  link_element(t, id, e, b, h, 0);
  return e;
}

// table_insert of a subscript found to be of the kind given (key its number when numeric)
static element *insert_kind(assoc_table *t, node *s, unsigned b, uint64_t h, uint8_t kind, double key) {
  elem_id id = element_alloc();
  element *e = element_at(id);
  size_t len = s->string_length;
  e->key_len = short_length(len);
  e->bucket = static_cast<uint8_t>(b);
  e->had_number = number_current(s);
  e->long_key = 0;
  init_cell(&e->cell);
  e->key_kind = kind;
  if (kind == KEY_OTHER) {
    auto *x = static_cast<element_extra *>(alloc_or_die(sizeof(element_extra), "assoc_lookup"));
    new (&x->subscript) value(value_of(*s));
    x->key = key;
    x->num_next = 0;
    x->in_num_index = std::isfinite(key);
    e->extra = x;
  } else {
    if (len <= KEY_INLINE) {
      copy_bytes(e->bytes, s->string, len);
    } else {
      e->long_key = 1;
      e->long_bytes = static_cast<char *>(alloc_or_die(sizeof(size_t) + len, "assoc_lookup"));
      memcpy(e->long_bytes, &len, sizeof len);
      memcpy(e->long_bytes + sizeof len, s->string, len);
    }
  }
  link_element(t, id, e, b, h, key);
  return e;
}

element *table_insert(assoc_table *t, node *s, unsigned b, uint64_t h) {
  double key = 0;
  uint8_t kind = KEY_TEXT;
  if (is_numeric_value(s)) kind = plain_integer(s, key = number_key(s)) ? KEY_INTEGER : KEY_OTHER;
  return insert_kind(t, s, b, h, kind, key);
}

/*
** Lookup from the value alone.  Text that is not the plain digits of a
** number and is not numeric is found by its bytes, which needs no bucket; a
** numeric value whose text is the plain digits of its very number is found
** as table_find_integer finds it; the rest as table_find.
*/
struct value_lookup {
  element *found;
  unsigned bucket;  // when looked up by bytes only, not worked out
  uint64_t hash;
  bool by_bytes;    // not numeric: made as KEY_TEXT
};

[[gnu::always_inline]] static inline value_lookup lookup_value(assoc_table *t, node *s) {
  const char *text = s->string;
  size_t len = s->string_length;
  int64_t digits = plain_digits_value(text, len);
  if (digits < 0) {
    uint64_t h = bytes_hash(text, len);
    if (!is_numeric_value(s)) return {find_by_bytes(t, text, len, h), 0, h, true};
    unsigned b = text_bucket(text, len);
    return {table_find(t, s, b, h), b, h, false};
  }
  auto v = static_cast<int32_t>(static_cast<uint32_t>(digits));
  uint64_t h = integer_hash_inline(v);
  unsigned b = text_bucket(text, len);
  // the number looked up is the one the digits say (a number of its own
  // that they do not tell, e.g. through CONVFMT, goes the general way)
  bool digits_number = !(s->flags & F_NUMBER) || (s->number == v && !std::signbit(s->number));
  if (digits_number && (!rules.subscripts_are_strings || is_numeric_value(s)))
    return {table_find_integer(t, s, text, len, v, b, h), b, h, false};
  return {table_find(t, s, b, h), b, h, false};
}

element *table_find_value(assoc_table *t, node *s) { return lookup_value(t, s).found; }

element *table_find_or_insert(assoc_table *t, node *s) {
  value_lookup l = lookup_value(t, s);
  if (l.found != nullptr) return l.found;
  if (l.by_bytes) return insert_kind(t, s, text_bucket(s->string, s->string_length), l.hash, KEY_TEXT, 0);
  return table_insert(t, s, l.bucket, l.hash);
}

// the number of an element of t: its neighbour in the chain, or the bucket head, holds it
static elem_id id_of(assoc_table *t, const element *e) {
  return e->chain_prev != 0 ? element_at(e->chain_prev)->chain_next : t->buckets[e->bucket];
}

// release what an element holds and give its record back
static void element_release(elem_id id) {
  element *e = element_at(id);
  if (e->key_kind == KEY_OTHER) {
    e->extra->subscript.~value();
    free(e->extra);
  } else if (e->long_key) {
    free(e->long_bytes);
  }
  drop_cell(&e->cell);
  element_free(id);
}

void table_remove(assoc_table *t, element *e) {
  elem_id id = id_of(t, e);
  for (assoc_scan_state *s = t->scans; s != nullptr; s = s->next_scan) {
    if (s->entry == id) s->entry = e->chain_next;
    if (s->current == id) s->current = 0;
  }

  if (e->chain_prev != 0)
    element_at(e->chain_prev)->chain_next = e->chain_next;
  else
    t->buckets[e->bucket] = e->chain_next;
  if (e->chain_next != 0) element_at(e->chain_next)->chain_prev = e->chain_prev;

  size_t len;
  const char *bytes = key_bytes(e, &len);
  text_unplace(t, static_cast<uint32_t>(text_hash_of(bytes, len)), id);
  t->count--;

  if (e->key_kind == KEY_OTHER && e->extra->in_num_index) {
    elem_id *p = &t->num_slots[number_hash(e->extra->key, e->bucket) & t->num_mask];
    while (*p != id) p = &element_at(*p)->extra->num_next;
    *p = e->extra->num_next;
    t->num_count--;
  }
  element_release(id);
  array_deletions++;
}

void table_clear(assoc_table *t) {
  for (assoc_scan_state *s = t->scans; s != nullptr; s = s->next_scan) s->entry = s->current = 0;
  if (t->count != 0) {
    // every element is in the text index, which is small when the table is
    for (size_t i = 0; i <= t->text_mask; i++)
      if (t->text_slots[i] != 0) element_release(slot_id(t->text_slots[i]));
    memset(t->buckets, 0, sizeof t->buckets);
  }
  // a big index is not kept for an array that is refilled small (split per record)
  if (t->text_mask + 1 > 64) {
    free(t->text_slots);
    t->text_slots = text_slots_alloc(INDEX_START);
    t->text_mask = INDEX_START - 1;
  } else {
    memset(t->text_slots, 0, (t->text_mask + 1) * sizeof(uint64_t));
  }
  if (t->num_mask + 1 > 64) {
    free(t->num_slots);
    t->num_slots = slots_alloc(INDEX_START);
    t->num_mask = INDEX_START - 1;
  } else {
    memset(t->num_slots, 0, (t->num_mask + 1) * sizeof(elem_id));
  }
  t->count = 0;
  t->num_count = 0;
  t->miss_valid = false;
  array_deletions++;
}

void table_free(assoc_table *t) {
  table_clear(t);
  if (spare_count < SPARE_TABLES && t->scans == nullptr) {
    // empty, with small indexes: as good as new
    spare_tables[spare_count++] = t;
    return;
  }
  free(t->text_slots);
  free(t->num_slots);
  free(t);
}

handed element_subscript(element *e) {
  if (e->key_kind == KEY_OTHER) return temp_node(value(e->extra->subscript));
  size_t len;
  const char *p = key_bytes(e, &len);
  operand v = temp_string(p, len);
  if (e->key_kind == KEY_INTEGER && e->had_number) {
    v->number = integer_key(e);
    v->flags |= F_NUMBER;
  }
  return v;
}

element *chain_walk_find(assoc_table *t, node *s, unsigned b) {
  for (elem_id id = t->buckets[b]; id != 0;) {
    element *e = element_at(id);
    operand k = element_subscript(e);
    int c = compare_values(k.get(), s);
    if (c == 0) return e;
    id = e->chain_next;
  }
  return nullptr;
}
