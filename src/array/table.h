// The inside of an array: element records, the 127 ordered chains, the lookup index and open scans.
#ifndef YAWK_ARRAY_TABLE_H
#define YAWK_ARRAY_TABLE_H

#include <cstddef>
#include <cstdint>

#include "array/array.h"

struct node;

// One element.  The chains fix the order of a scan (buckets 0..126, newest
// first within a bucket); the two index links make lookup O(1) on average.
constexpr size_t KEY_PREFIX = 16;

struct element {
  // what a lookup reads comes first, in one cache line
  element *text_next;   // next element in the same text-index slot (newest first)
  uint64_t text_hash;   // hash of the subscript's bytes
  size_t key_len;       // the subscript's length
  char key_prefix[KEY_PREFIX];  // its first bytes, so that most compares stay here
  node *subscript;      // the subscript value as it was when the element was made
  node *value;          // the element's value; null_string_node when made
  uint8_t bucket;       // 0..126
  uint8_t numeric;      // the subscript was a number or looked like one when the element was made
  uint8_t in_num_index; // numeric with a finite number
  element *chain_next;  // next element of the same bucket (older)
  element *chain_prev;  // previous element of the same bucket (newer), null at the head
  element *num_next;    // next element in the same number-index slot
  uint64_t seq;         // creation number: larger is newer
  double key;           // the subscript's number, for a numeric subscript
};

struct assoc_table {
  element *buckets[ARRAY_BUCKETS];
  size_t count;            // elements in the table
  element **text_slots;    // text index: elements by subscript bytes, newest first per slot
  size_t text_mask;        // slots - 1 (a power of two minus one)
  element **num_slots;     // number index: numeric elements by (bucket, number)
  size_t num_mask;
  size_t num_count;
  assoc_scan_state *scans;  // scans in progress over this table
};

struct assoc_scan_state {
  assoc_table *table;
  int slots_left;  // buckets not yet finished
  int slot;        // the bucket being walked
  element *entry;  // the element to hand out next
  node *current;   // the subscript handed out last
  assoc_scan_state *next_scan;
  assoc_scan_state *prev_scan;
};

// The array variable an array operand stands for: a parameter is taken from
// the current call frame; a function name is fatal.
node *array_target(node *array);

// the table of an array variable, created (and the variable made an array) when missing
assoc_table *table_of(node *array);

// The element of the subscript value (string form current) in bucket b, or
// null: exactly the element a walk of the chain comparing with compare_values
// would find, given that an element's subscript keeps the kind it had.
element *table_find(assoc_table *t, node *subscript, unsigned b, uint64_t text_hash);

// A new element for subscript (taken over with dupnode) at the head of bucket b.
element *table_insert(assoc_table *t, node *subscript, unsigned b, uint64_t text_hash);

// Unlink an element from its chain and the index, step open scans past it,
// release its subscript and value and free it.
void table_remove(assoc_table *t, element *e);

// Remove every element; open scans end at their next step.
void table_clear(assoc_table *t);

// Remove every element and free the table itself.
void table_free(assoc_table *t);

// hash of a subscript's bytes for the index
uint64_t text_hash_of(const char *s, size_t len);

// the element reached by walking bucket b's chain with compare_values (for checking the index)
element *chain_walk_find(assoc_table *t, node *subscript, unsigned b);

#endif
