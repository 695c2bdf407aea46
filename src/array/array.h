// Associative arrays: 127 logical buckets with string subscripts.
#ifndef YAWK_ARRAY_ARRAY_H
#define YAWK_ARRAY_ARRAY_H

#include <cstddef>

struct node;
struct assoc_table;
struct assoc_scan_state;

constexpr int ARRAY_BUCKETS = 127;

// A value whose string form is the subscript of the expression (list joined by SUBSEP).
node *concat_exp(node *subscripts);

// The bucket of a subscript value, 0 to 126.
unsigned subscript_hash(node *subscript);

// The address of the element's value slot, creating the table and element.
node **assoc_lookup(node *array, node *subscript);

// 1 when the subscript expression names an element, without creating it.
int array_member(node *array, node *subscripts);

// Remove the element named by the subscript expression, if present.
void array_delete(node *array, node *subscripts);

// Remove every element.
void array_clear(node *array);

// Start a scan of the elements; null when there is none.  assoc_scan_next
// advances it; null when done (the scan is then freed).  current_subscript
// gives the subscript value of the element the scan is on.
assoc_scan_state *assoc_scan(node *array);
assoc_scan_state *assoc_scan_next(assoc_scan_state *scan);
node *current_subscript(assoc_scan_state *scan);

#endif
