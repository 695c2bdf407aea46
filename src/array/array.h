// Associative arrays: 127 logical buckets with string subscripts.
#ifndef YAWK_ARRAY_ARRAY_H
#define YAWK_ARRAY_ARRAY_H

#include "value/operand.h"
#include <cstddef>
#include <cstdint>

struct node;
struct assoc_table;
struct assoc_scan_state;

constexpr int ARRAY_BUCKETS = 127;

// A value whose string form is the subscript of the expression (list joined by SUBSEP).
handed concat_exp(node *subscripts);

// The bucket of a subscript value, 0 to 126.
unsigned subscript_hash(node *subscript);

// The cell of the element (value.h), creating the table and element.
node *assoc_lookup(node *array, node *subscript);

// The bucket of a subscript's text p[0..n), 0 to 126.
unsigned text_bucket(const char *p, size_t n);

// As assoc_lookup, for the subscript value s (string form current or not).
node *element_lookup(node *array, node *s);

// 1 when the subscript value s (string form current or not) names an element
// of array, which has a table.
int element_member(node *array, node *s);

// 1 when the subscript expression names an element, without creating it.
int array_member(node *array, node *subscripts);

// Remove the element named by the subscript expression, if present.
void array_delete(node *array, node *subscripts);

// Remove every element; the table stays.
void array_clear(node *array);

// Free the table of an array that nothing else can reach any more (the
// local array of a finished call) with all its elements; the variable is left
// without a table.  A table with a scan still open is kept.
void array_discard(node *array);

// The number of elements.
size_t array_length(node *array);

// Counts every deletion and clearing, so that code holding an element's value
// slot across an evaluation can tell whether the slot may have gone.
extern uint64_t array_deletions;

// Start a scan of the elements; null when there is none.  assoc_scan_next
// advances it; null when done (the scan is then freed).  current_subscript
// gives the subscript value of the element the scan is on, with the kind it
// had when the element was made: a temporary for the caller to take over, or
// the value node the element keeps (the empty string once it is deleted).
assoc_scan_state *assoc_scan(node *array);
assoc_scan_state *assoc_scan_next(assoc_scan_state *scan);
handed current_subscript(assoc_scan_state *scan);

// Abandon a scan before its end (break, or a transfer out of the loop); null is allowed.
void assoc_scan_end(assoc_scan_state *scan);

// Every operation takes the array variable (N_variable or N_array_variable) or
// a parameter (N_param) standing for one in the current call; a function's
// name is fatal.  Subscripts given as values must have a current string form
// or get one.  Lookup finds the newest element of the subscript's bucket
// whose subscript compares equal (compare_values) to the one given, the
// element's subscript being taken with the kind (number or string) it had
// when the element was made; a scan visits buckets 0..126, newest first
// within a bucket, and survives deletion of any element, also the next one.

#endif
