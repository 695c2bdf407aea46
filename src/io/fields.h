// The current record and its fields: lazy splitting and rebuilding.
#ifndef YAWK_IO_FIELDS_H
#define YAWK_IO_FIELDS_H

#include <cstddef>

struct node;
struct rx_registers;
struct rx_pattern;

// the split limit that asks field splitting for the whole rest of the record
constexpr size_t FIELD_LIMIT_ALL = static_cast<size_t>(-1) / 2;
// the limit split() passes: the whole string, pieces numbered from 1
constexpr size_t SPLIT_LIMIT_ALL = FIELD_LIMIT_ALL + 1;

// the field table: slot 0 is $0, slot n is $n
extern node **field_table;
// 1 while slot 0 holds the current record text; 0 once a field was assigned
extern int record_text_current;
// the highest field known for the current record; slots 1..field_high hold
// their values, or null for a field whose value is not made yet
extern size_t field_high;
// the text of the last record read from input (the place next_record reads into)
extern const char *record_text;

// store callback of split_fields: field number, text, length, array node
using field_store_fn = void (*)(size_t n, const char *text, size_t len, node *array);

// Prepare the field table with $0 empty (start-up, before any record exists).
void init_fields();

// Install text[0..len) as the record to split.  NF becomes -1 and the fields
// are dropped.  When the text is a record just read by next_record, $0 refers
// to it in place and FS is captured for its splitting; otherwise (a store into
// $0 already put the new value into slot 0) slot 0 and the captured FS stay.
void install_record(const char *text, size_t len);

// A string value that held $0 until a record read from input replaced it,
// with its buffer, and that nothing else holds; null when there is none.  The
// caller owns it; give_back_spare_record returns one that went unused.
node *take_spare_record();
void give_back_spare_record(node *f);

// next_record sets this just before it installs a record read from input.
extern bool record_from_input;

// The address of slot n, splitting only as far as needed and making the value
// of field n alone; n FIELD_LIMIT_ALL splits the whole record to count it
// (NF), makes no value and returns null.  With assign
// set and n above 0, $0 is marked out of date (it is rebuilt from the fields
// on its next reference through field_slot(0, ...)) and a field beyond the
// last extends the record.  Reading a field beyond the last gives an empty
// value and changes nothing.  Sets NF once the count becomes known.
node **field_slot(size_t n, bool assign);

// The cell of field n for a store (field_slot with assign): the field's own
// value node, made for it if it has none yet.
node *field_cell(size_t n);

// NF is about to be assigned: split the whole record and have the next field
// reference (and so $0's rebuild) follow NF's new value.
void fields_follow_nf();

// The store callback of record splitting: field n gets a copy of text[0..len);
// fields between the last one filled and n become null_string_node.
void set_field(size_t n, const char *text, size_t len, node *array);

// Rebuild $0 from fields 1..field_high joined with OFS, empty ones at the end
// included.  The record must be split completely.
void fix_fields();

// Split text (*cursor, len bytes) into fields, storing each with store; the
// separator is a regular expression when it has two or more characters, runs
// of blanks and tabs for " ", else one literal character; the empty text (or
// null) makes every character a field.  Stops after field number limit (numbering
// continues after field_high unless limit is SPLIT_LIMIT_ALL); advances *cursor
// and returns the number of the last field stored.  Once *cursor reaches the
// end, every field of the text has been stored.  origin is where the whole text
// starts (*cursor when splitting from its start), for a "^" in the separator.
size_t split_fields(size_t limit, const char *origin, const char **cursor, size_t len,
                    const char *sep, field_store_fn store, node *array);

// split_fields of the whole text with the compiled pattern p as separator
// (a regex literal given to split), pieces numbered from 1.
size_t split_by_pattern(const char **cursor, size_t len, rx_pattern *p, field_store_fn store,
                        node *array);

// Offset of the first match of sep as a regular expression in text[0..len), or
// -1; fills bounds.  The compiled separator is cached (one entry, rebuilt when
// sep or the case folding wanted changes).  A separator that does not compile
// is fatal "illegal regular expression for FS: `%s'".
ptrdiff_t re_split(const char *text, size_t len, const char *sep, rx_registers *bounds);

// A $0 (or record being split) whose text lies in lo[0..len) is copied to
// storage of its own: the reader calls this before it frees or reuses a buffer
// the record may still be in.
void keep_record_outside(const char *lo, size_t len);

// As keep_record_outside for a buffer about to be freed (buf, a malloc'd block
// of len bytes): when the record lies in it, the record keeps the block itself
// and buf becomes null, so that nothing is copied.
void keep_record_in_buffer(char *&buf, size_t len);

#endif
