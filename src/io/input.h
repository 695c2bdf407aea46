// Input: the record reader, the walk over the input operands, the main loop and getline.
#ifndef YAWK_IO_INPUT_H
#define YAWK_IO_INPUT_H

#include <cstddef>

#include "value/operand.h"

struct node;

// One open input source and its buffers.  Records are cut out of buf_start in
// place; a record that straddles a refill is assembled in spill_buf.
struct inbuf {
  int fd;
  char *buf_start;      // the primary buffer, buf_size bytes
  char *read_pos;       // the first byte not yet handed out
  size_t buf_size;      // fixed for the life of the inbuf
  ptrdiff_t buf_count;  // data bytes from buf_start; -1 once exhausted or a read failed
  char *spill_buf;      // where a straddling record is assembled
  size_t spill_size;    // only grows, by doubling
  char *name;           // the file or command read, for messages; null for standard input
  size_t records;       // records read so far (counted by the CSV reader)
  unsigned long stamp;  // renewed whenever bytes already in buf_start are replaced or
                        // moved; no two inbufs ever share one
};

// Give in a new stamp: the bytes in its primary buffer are replaced or moved.
void inbuf_restamp(inbuf *in);

// The buffer of in is full and holds a record cut short in its last avail
// bytes from start: move them to the front, or when they already start there,
// double the buffer.  Returns where the record now starts (also read_pos).
char *inbuf_make_room(inbuf *in, char *start, size_t avail);

// A new inbuf reading fd (null for -1), named name (copied; null or "-" for
// standard input).  Terminals are read 128 bytes at a time, other descriptors
// in large blocks.  fstat failure is fatal "can't stat fd %d".
inbuf *inbuf_open(int fd, const char *name = nullptr);

// Close the descriptor and free the inbuf; 1 when close failed (warning
// "close of fd %d failed"), else 0.  A $0 that lies in its buffers is kept.
int inbuf_close(inbuf *in);

// The next record: stores a pointer to its text in *text (NUL-terminated, valid
// until the next read from in) and returns its length, or -1 at end of input
// or on a read error (*text unchanged).  RS is read at every call; with
// --csv the record is a CSV record instead (read_csv_record).
ptrdiff_t read_record(const char **text, inbuf *in);

// The separator byte of RS now; 0 selects paragraph mode or a separator of
// two or more bytes (a regular expression).
int get_rs();

// the main input file being read, null when none
extern inbuf *current_input;
// set while getline reads through a redirection: such records are not counted
extern int suppress_record_count;

// The inbuf to read main input from, walking ARGV (performing assignments);
// null when the main input is used up.
inbuf *nextfile();

// The value of a command-line assignment (-v, and operands where the dialect
// decodes them): escapes decoded as in a string constant of the program; a
// '"' stands for itself, and so does a backslash ending the text.  It compares
// as a number where it looks like one, as a field does.
handed assignment_value(const char *text);

// Stop reading the current main input as if it ended here: it is closed and
// $0 becomes the empty record, and the next read of main input (the main
// loop's or a plain getline's) opens the next operand.  Does nothing when no
// main input is open or it is already at its end.
void skip_current_input();

// Read one record of in into $0 and count it; 0 when read, 1 at end of input.
int next_record(inbuf *in);

// The main record loop over every input; stops after exit.
void process_input();

// Run the main rules over every record of the current input, then close it.
void process_file(inbuf *in);

// The getline forms; returns 1, 0 or -1.
double getline_op(node *tree);

#endif
