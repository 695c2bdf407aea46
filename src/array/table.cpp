// The array hash table: ordered chains for scans, and an index that finds an element without walking them.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "array/table.h"
#include "interp/interp.h"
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
**     not numeric itself (or is the very same value node).
** The number index answers the first question, the text index the second.
*/

uint64_t array_deletions = 0;

static uint64_t element_seq = 0;

// elements come from blocks and go back to a free list
constexpr size_t ELEMENT_BLOCK = 256;
static element *free_elements = nullptr;

static element *element_alloc() {
  if (free_elements == nullptr) {
    auto *block = static_cast<element *>(alloc_or_die(sizeof(element) * ELEMENT_BLOCK, "assoc_lookup"));
    for (size_t i = 0; i < ELEMENT_BLOCK; i++) {
      block[i].chain_next = free_elements;
      free_elements = &block[i];
    }
  }
  element *e = free_elements;
  free_elements = e->chain_next;
  return e;
}

static void element_free(element *e) {
  e->chain_next = free_elements;
  e->subscript = nullptr;
  e->value = nullptr;
  free_elements = e;
}

uint64_t text_hash_of(const char *s, size_t len) {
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
    uint64_t k = 0;
    memcpy(&k, s + i, len - i);
    h ^= k;
    h *= m;
  }
  h ^= h >> 47;
  h *= m;
  h ^= h >> 47;
  return h;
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

static element **slots_alloc(size_t n) {
  auto *s = static_cast<element **>(alloc_or_die(n * sizeof(element *), "assoc_lookup"));
  memset(s, 0, n * sizeof(element *));
  return s;
}

assoc_table *table_of(node *array) {
  if (array->array_table == nullptr || array->kind != N_array_variable) {
    if (array->array_table == nullptr) {
      auto *t = static_cast<assoc_table *>(alloc_or_die(sizeof(assoc_table), "assoc_lookup"));
      memset(t, 0, sizeof *t);
      t->text_slots = slots_alloc(INDEX_START);
      t->text_mask = INDEX_START - 1;
      t->num_slots = slots_alloc(INDEX_START);
      t->num_mask = INDEX_START - 1;
      array->array_table = t;
    }
    array->kind = N_array_variable;
  }
  return array->array_table;
}

static bool same_text(const element *e, const node *s, uint64_t h) {
  size_t len = s->string_length;
  if (e->text_hash != h || e->key_len != len) return false;
  if (len <= KEY_PREFIX) return memcmp(e->key_prefix, s->string, len) == 0;
  return memcmp(e->key_prefix, s->string, KEY_PREFIX) == 0 &&
         memcmp(e->subscript->string + KEY_PREFIX, s->string + KEY_PREFIX, len - KEY_PREFIX) == 0;
}

static bool is_numeric_value(const node *s) {
  return (s->flags & F_NUMBER) || is_numeric_string(s->string);
}

static double number_key(node *s) {
  double x = (s->flags & F_NUMBER) ? s->number : string_to_number(s->string, s->string_length);
  return x == 0 ? 0.0 : x;  // -0 and 0 are one number
}

element *table_find(assoc_table *t, node *s, unsigned b, uint64_t h) {
  element *e = t->text_slots[h & t->text_mask];
  if (!is_numeric_value(s)) {
    for (; e != nullptr; e = e->text_next)
      if (same_text(e, s, h)) return e;
    return nullptr;
  }
  element *by_text = nullptr;
  for (; e != nullptr; e = e->text_next) {
    if ((!e->numeric || e->subscript == s) && same_text(e, s, h)) {
      by_text = e;
      break;
    }
  }
  double key = number_key(s);
  element *by_number = nullptr;
  if (std::isfinite(key)) {
    for (e = t->num_slots[number_hash(key, b) & t->num_mask]; e != nullptr; e = e->num_next) {
      if (e->bucket == b && e->key == key) {
        by_number = e;
        break;
      }
    }
  }
  if (by_text == nullptr) return by_number;
  if (by_number == nullptr) return by_text;
  return by_text->seq > by_number->seq ? by_text : by_number;
}

// Double the text index; the elements of one old slot keep their order.
static void grow_text_index(assoc_table *t) {
  size_t old_n = t->text_mask + 1, n = old_n * 2;
  element **slots = slots_alloc(n);
  for (size_t i = 0; i < old_n; i++) {
    element *lo_tail = nullptr, *hi_tail = nullptr;
    for (element *e = t->text_slots[i], *next; e != nullptr; e = next) {
      next = e->text_next;
      e->text_next = nullptr;
      size_t j = e->text_hash & (n - 1);
      element *&tail = j == i ? lo_tail : hi_tail;
      if (tail == nullptr)
        slots[j] = e;
      else
        tail->text_next = e;
      tail = e;
    }
  }
  free(t->text_slots);
  t->text_slots = slots;
  t->text_mask = n - 1;
}

static void grow_num_index(assoc_table *t) {
  size_t old_n = t->num_mask + 1, n = old_n * 2;
  element **slots = slots_alloc(n);
  for (size_t i = 0; i < old_n; i++) {
    for (element *e = t->num_slots[i], *next; e != nullptr; e = next) {
      next = e->num_next;
      size_t j = number_hash(e->key, e->bucket) & (n - 1);
      e->num_next = slots[j];
      slots[j] = e;
    }
  }
  free(t->num_slots);
  t->num_slots = slots;
  t->num_mask = n - 1;
}

element *table_insert(assoc_table *t, node *s, unsigned b, uint64_t h) {
  element *e = element_alloc();
  bool numeric = is_numeric_value(s);
  e->key = numeric ? number_key(s) : 0;
  e->subscript = dupnode(s);
  e->value = null_string_node;
  e->text_hash = h;
  e->key_len = s->string_length;
  memcpy(e->key_prefix, s->string, s->string_length < KEY_PREFIX ? s->string_length : KEY_PREFIX);
  e->seq = ++element_seq;
  e->bucket = static_cast<uint8_t>(b);
  e->numeric = numeric;
  e->in_num_index = numeric && std::isfinite(e->key);

  e->chain_prev = nullptr;
  e->chain_next = t->buckets[b];
  if (e->chain_next != nullptr) e->chain_next->chain_prev = e;
  t->buckets[b] = e;

  if (++t->count > t->text_mask + 1) grow_text_index(t);
  element **ts = &t->text_slots[h & t->text_mask];
  e->text_next = *ts;
  *ts = e;

  if (e->in_num_index) {
    if (++t->num_count > t->num_mask + 1) grow_num_index(t);
    element **ns = &t->num_slots[number_hash(e->key, b) & t->num_mask];
    e->num_next = *ns;
    *ns = e;
  }
  return e;
}

void table_remove(assoc_table *t, element *e) {
  for (assoc_scan_state *s = t->scans; s != nullptr; s = s->next_scan)
    if (s->entry == e) s->entry = e->chain_next;

  if (e->chain_prev != nullptr)
    e->chain_prev->chain_next = e->chain_next;
  else
    t->buckets[e->bucket] = e->chain_next;
  if (e->chain_next != nullptr) e->chain_next->chain_prev = e->chain_prev;

  element **p = &t->text_slots[e->text_hash & t->text_mask];
  while (*p != e) p = &(*p)->text_next;
  *p = e->text_next;
  t->count--;

  if (e->in_num_index) {
    p = &t->num_slots[number_hash(e->key, e->bucket) & t->num_mask];
    while (*p != e) p = &(*p)->num_next;
    *p = e->num_next;
    t->num_count--;
  }

  pending_release = e->subscript;
  drop_ref();
  pending_release = e->value;
  drop_ref();
  element_free(e);
  array_deletions++;
}

void table_clear(assoc_table *t) {
  for (assoc_scan_state *s = t->scans; s != nullptr; s = s->next_scan) s->entry = nullptr;
  for (int b = 0; b < ARRAY_BUCKETS; b++) {
    for (element *e = t->buckets[b], *next; e != nullptr; e = next) {
      next = e->chain_next;
      pending_release = e->subscript;
      drop_ref();
      pending_release = e->value;
      drop_ref();
      element_free(e);
    }
    t->buckets[b] = nullptr;
  }
  // a big index is not kept for an array that is refilled small (split per record)
  if (t->text_mask + 1 > 64) {
    free(t->text_slots);
    t->text_slots = slots_alloc(INDEX_START);
    t->text_mask = INDEX_START - 1;
  } else {
    memset(t->text_slots, 0, (t->text_mask + 1) * sizeof(element *));
  }
  if (t->num_mask + 1 > 64) {
    free(t->num_slots);
    t->num_slots = slots_alloc(INDEX_START);
    t->num_mask = INDEX_START - 1;
  } else {
    memset(t->num_slots, 0, (t->num_mask + 1) * sizeof(element *));
  }
  t->count = 0;
  t->num_count = 0;
  array_deletions++;
}

void table_free(assoc_table *t) {
  table_clear(t);
  free(t->text_slots);
  free(t->num_slots);
  free(t);
}

element *chain_walk_find(assoc_table *t, node *s, unsigned b) {
  for (element *e = t->buckets[b]; e != nullptr; e = e->chain_next)
    if (compare_values(e->subscript, s) == 0) return e;
  return nullptr;
}
