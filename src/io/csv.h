// CSV input: records that may span lines, and their splitting into fields.
#ifndef YAWK_IO_CSV_H
#define YAWK_IO_CSV_H

#include <cstddef>

#include "io/byte_scan.h"
#include "io/fields.h"

struct inbuf;

// set by --csv: input records and split() without a separator are CSV
extern bool csv_mode;

// The next CSV record of in, read in place of read_record's: it ends at the
// first newline outside double quotes, the newline (and a carriage return
// before it) left out; RS is not used.  Same contract as read_record.  A quote
// still open at the end of the input is fatal, naming the input and the
// record's number within it.
ptrdiff_t read_csv_record(const char **text, inbuf *in);

// Split text (*cursor, len bytes) as CSV, with the contract of split_fields:
// fields separated by commas; a double quote opens a quoted part that runs to
// the next lone quote, in which commas and newlines are text and "" is one
// quote.  A field without quotes lies in the text and goes to in_place; one
// with quotes is unquoted into a scratch buffer and goes to copied (valid only
// during the call).  The empty text has no field.
size_t csv_split(size_t limit, const char **cursor, size_t len, field_store_fn in_place,
                 field_store_fn copied, node *array);

// One field with quotes from scan on, unquoted: its text (valid until the
// next call) in *text and *len; returns where the field ends (at a comma
// outside quotes, or at end).
const char *csv_unquote_field(const char *scan, const char *end, const char **text, size_t *len);

// csv_split with the stores as template arguments, for a caller whose store
// is worth inlining.
template <class InPlace, class Copied>
size_t csv_split_with(size_t limit, const char **cursor, size_t len, InPlace in_place, Copied copied,
                      node *array) {
  const char *scan = *cursor;
  const char *end = scan + len;
  size_t count = limit == SPLIT_LIMIT_ALL ? 0 : field_high;
  if (scan == end) return count;
  byte_scan marks(scan, end, ',', '"', ',');
  while (count < limit) {
    const char *start = scan;
    // a field with no quote before its comma lies in the text as it is
    const char *stop = marks.next<true>(scan);
    if (stop == end || *stop == ',') {
      in_place(++count, start, static_cast<size_t>(stop - start), array);
      scan = stop;
    } else {
      const char *text;
      size_t n;
      scan = csv_unquote_field(start, end, &text, &n);
      copied(++count, text, n, array);
    }
    if (scan == end) break;
    if (++scan == end) {
      // a comma ends the text: an empty last field, stored now so that
      // reaching the end always means every field is stored
      in_place(++count, end, 0, array);
      break;
    }
  }
  *cursor = scan;
  return count;
}

// The number of fields csv_split would find in text[0..len), or -1 when the
// text has a quote (only splitting tells then).
ptrdiff_t csv_count_fields(const char *text, size_t len);

// A store into FS (fs true) or RS while --csv is on: the first one into each
// draws a warning that it is not used.
void csv_separator_assigned(bool fs);

#endif
