// The current record and its fields: lazy splitting and rebuilding.
#ifndef YAWK_IO_FIELDS_H
#define YAWK_IO_FIELDS_H

#include <cstddef>

struct node;
struct rx_registers;

// "split as far as there are fields"
constexpr size_t FIELD_LIMIT_ALL = static_cast<size_t>(-1) / 2;
constexpr size_t SPLIT_LIMIT_ALL = static_cast<size_t>(-1) / 2;

// the field table: slot 0 is $0
extern node **field_table;
// 1 while slot 0 holds the current record text
extern int record_text_current;

// store callback of split_fields: field number, text, length, array node
using field_store_fn = void (*)(size_t n, const char *text, size_t len, node *array);

void init_fields();

// Install text[0..len) as the record to split (FS captured now).
void install_record(const char *text, size_t len);

// The address of slot n, splitting as far as needed.
node **field_slot(size_t n, bool assign);

void set_field(size_t n, const char *text, size_t len, node *array);

// Rebuild $0 from the fields joined with OFS.
void fix_fields();

// Split text into fields; returns the number of the last field stored.
size_t split_fields(size_t limit, const char **cursor, size_t len, const char *sep,
                    field_store_fn store, node *array);

// Offset of the first match of sep as a regular expression in text, or -1.
ptrdiff_t re_split(const char *text, size_t len, const char *sep, rx_registers *bounds);

#endif
