// The inside of an array: compact element records, the 127 ordered chains, the lookup indexes and open scans.
#ifndef YAWK_ARRAY_TABLE_H
#define YAWK_ARRAY_TABLE_H

#include <cstddef>
#include <cstdint>

#include "array/array.h"
#include "value/operand.h"
#include "value/record.h"

struct node;

// Elements are numbered from 1 (0 is "none") and live in blocks that never
// move, so a value slot's address stays valid while the element exists.
using elem_id = uint32_t;

// How an element keeps its subscript.
enum : uint8_t {
  KEY_TEXT = 0,     // compared by bytes: the subscript neither was a number nor looked like one
  KEY_INTEGER = 1,  // numeric, a whole number of the 32-bit range written as its plain digits
  KEY_OTHER = 2,    // any other numeric subscript: a copy of the value is kept (in extra)
};

constexpr size_t KEY_INLINE = 16;  // subscripts up to this many bytes live in the element

// what a numeric subscript that is not plain digits keeps
struct element_extra {
  value subscript;  // the subscript value as it was when the element was made
  double key;       // its number (-0 taken as 0)
  elem_id num_next; // next element in the same number-index slot
  bool in_num_index;
};

// One element: 72 bytes, its value's cell included.  The chains fix the order of a scan (buckets 0..126,
// newest first within a bucket); the text index finds an element by its
// subscript's bytes, the number index (KEY_OTHER elements only) by number.
struct element {
  elem_id chain_next;  // next (older) element of the bucket
  elem_id chain_prev;  // previous (newer) element of the bucket, 0 at the head
  uint32_t key_len;    // the subscript's length (its full length is in the long key when larger)
  uint8_t bucket;      // 0..126
  uint8_t key_kind;    // KEY_TEXT, KEY_INTEGER or KEY_OTHER
  uint8_t had_number;  // KEY_INTEGER: the subscript carried a current number
  uint8_t long_key;    // the bytes live in a separate block (KEY_TEXT longer than KEY_INLINE)
  union {
    char bytes[KEY_INLINE];  // the subscript's bytes (KEY_TEXT and KEY_INTEGER, when short)
    char *long_bytes;        // a copy of a longer subscript's bytes (KEY_TEXT)
    element_extra *extra;    // KEY_OTHER
  };
  node cell;  // the element's value (a cell: value.h); uninitialized when made
};

struct assoc_table {
  elem_id buckets[ARRAY_BUCKETS];
  size_t count;            // elements in the table
  uint64_t *text_slots;    // text index, open addressing: (hash << 32 | element), 0 empty
  size_t text_mask;        // slots - 1 (a power of two minus one)
  uint64_t miss_hash;      // the hash whose probe sequence last ended at the empty slot miss_slot
  size_t miss_slot;
  bool miss_valid;         // no removal, clearing or growth since
  elem_id *num_slots;      // number index: KEY_OTHER elements with a finite number, by (bucket, number)
  size_t num_mask;
  size_t num_count;
  assoc_scan_state *scans;  // scans in progress over this table
};

struct assoc_scan_state {
  assoc_table *table;
  int slots_left;   // buckets not yet finished
  int slot;         // the bucket being walked
  elem_id entry;    // the element to hand out next
  elem_id current;  // the element handed out last (0 once it is deleted)
  assoc_scan_state *next_scan;
  assoc_scan_state *prev_scan;
};

// the element record of a number (not 0)
element *element_at(elem_id id);

// The array variable an array operand stands for: a parameter is taken from
// the current call frame; a function name is fatal.
node *array_target(node *array);

// the table of an array variable, created (and the variable made an array) when missing
assoc_table *table_of(node *array);

// The element of the subscript value (string form current) in bucket b, or
// null: exactly the element a walk of the chain comparing with compare_values
// would find, given that an element's subscript keeps the kind it had.
element *table_find(assoc_table *t, node *subscript, unsigned b, uint64_t text_hash);

// table_find for a subscript value s that is the whole number v (32-bit
// range, not -0, numeric in the dialect) whose text is text[0..len), its
// plain digits; s need not have its string form.
element *table_find_integer(assoc_table *t, node *s, const char *text, size_t len, int32_t v, unsigned b,
                            uint64_t h);

// A new KEY_INTEGER element for such a subscript (text its digits), as table_insert.
element *table_insert_integer(assoc_table *t, const char *text, size_t len, unsigned b, uint64_t h);

// A new element for the subscript value (string form current; a temporary is
// released) at the head of bucket b.
element *table_insert(assoc_table *t, node *subscript, unsigned b, uint64_t text_hash);

// The element of the subscript value s (string form current), or null, as
// table_find finds it; the hash and, only where the lookup needs it, the
// bucket are worked out here.
element *table_find_value(assoc_table *t, node *s);

// table_find_value, making the element (as table_insert) when there is none;
// a temporary s is released either way.
element *table_find_or_insert(assoc_table *t, node *s);

// Unlink an element from its chain and the indexes, step open scans past it,
// release its subscript and value and free it.
void table_remove(assoc_table *t, element *e);

// Remove every element; open scans end at their next step.
void table_clear(assoc_table *t);

// Remove every element and free the table itself.
void table_free(assoc_table *t);

// A new temporary for the element's subscript with the kind it had when the
// element was made (for KEY_OTHER a copy of the kept value, sharing its text).
handed element_subscript(element *e);

// hash of a subscript's bytes for the index
uint64_t text_hash_of(const char *s, size_t len);
// text_hash_of the plain digits of v
uint64_t integer_hash(int32_t v);

// the element reached by walking bucket b's chain with compare_values (for checking the index)
element *chain_walk_find(assoc_table *t, node *subscript, unsigned b);

#endif
