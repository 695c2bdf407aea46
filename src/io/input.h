// Input: the record reader, the walk over the input operands, the main loop and getline.
#ifndef YAWK_IO_INPUT_H
#define YAWK_IO_INPUT_H

#include <cstddef>

struct node;
struct inbuf;

inbuf *inbuf_open(int fd);
int inbuf_close(inbuf *in);
// Next record: stores its text pointer, returns its length or -1 at end.
ptrdiff_t read_record(const char **text, inbuf *in);
int get_rs();

inbuf *nextfile();
int next_record(inbuf *in);
void process_input();
void process_file(inbuf *in);

// The getline forms; returns a temporary number 1, 0 or -1.
node *getline_op(node *tree);

#endif
