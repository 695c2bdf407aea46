// The format engine's growable output buffer, shared by sprintf and printf.
#ifndef YAWK_BUILTIN_FORMAT_H
#define YAWK_BUILTIN_FORMAT_H

#include <cstddef>
#include <cstdio>

struct node;

// Bytes produced by the engine; data always has room for a NUL after used.
struct format_buffer {
  char *data;
  size_t used;
  size_t capacity;
  FILE *(*sink)(void *);  // the stream bytes go to once they pile up (printf), or null
  void *sink_arg;         // for sink, which gives null when the stream is gone
  int write_errno;        // why a write to the sink came up short; 0 when none did
};

// Run the engine over args (the format first, then the arguments) into buf,
// which it allocates.  The caller owns buf.data afterwards and gives it back
// with format_buffer_done unless it keeps the bytes.  With a sink, output
// beyond a few megabytes (a huge width, say) is written to the stream that
// sink(sink_arg) gives at that moment (dropped when it gives null), so buf
// then holds only the rest; without one everything stays in buf.
void format_into(format_buffer &buf, node *args, FILE *(*sink)(void *) = nullptr,
                 void *sink_arg = nullptr);

// Give up a buffer that format_into filled; small buffers are kept for reuse.
void format_buffer_done(format_buffer &buf);

#endif
