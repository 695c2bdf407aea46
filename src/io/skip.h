// Passing over input records that no main rule can match.
#ifndef YAWK_IO_SKIP_H
#define YAWK_IO_SKIP_H

#include <cstddef>

struct inbuf;

// Set when every main rule's pattern is a regex constant matched against the
// record (or there are no main rules): then a record that holds none of the
// patterns' required literals runs no rule, and nothing between records can
// tell it was read.  Decided once, by plan_record_skipping.
extern bool record_skipping;

// Decide record_skipping for the parsed program and the options in force.
void plan_record_skipping();

// With record_skipping set: move in's read position over the whole records
// in its buffer, from there on, that no main rule can match, and return how
// many (every one of them still to be counted in NR and FNR).  Leaves alone a
// record that may match, a record not yet ended in the buffer, and the last
// ended record when nothing follows it in the buffer (it may be the input's
// last, which END sees).  Nothing is skipped unless RS is one byte.
// Ask skip_paused first: after a look that passed over nothing the next looks
// are left out for a while, and skip_paused counts them off.
size_t skip_unmatchable_records(inbuf *in);

extern unsigned skip_pause_left;
inline bool skip_paused() {
  if (skip_pause_left == 0) return false;
  skip_pause_left--;
  return true;
}

#endif
