// The format engine's growable output buffer, shared by sprintf and printf.
#ifndef YAWK_BUILTIN_FORMAT_H
#define YAWK_BUILTIN_FORMAT_H

#include <cstddef>
#include <cstdio>

struct node;

struct format_buffer;
// Give up the bytes of a buffer (null data is allowed); small buffers are kept
// for reuse.  data is null afterwards.
void format_buffer_done(format_buffer &buf);

// Bytes produced by the engine; data always has room for a NUL after used.
// The buffer owns data, and gives it back when it goes, unless taken.
struct format_buffer {
  char *data = nullptr;
  size_t used = 0;
  size_t capacity = 0;
  FILE *(*sink)(void *) = nullptr;  // the stream bytes go to once they pile up (printf), or null
  void *sink_arg = nullptr;         // for sink, which gives null when the stream is gone
  int write_errno = 0;              // why a write to the sink came up short; 0 when none did
  format_buffer() = default;
  format_buffer(const format_buffer &) = delete;
  format_buffer &operator=(const format_buffer &) = delete;
  ~format_buffer() { format_buffer_done(*this); }
  // the bytes, now the caller's (a text block)
  char *take() {
    char *d = data;
    data = nullptr;
    return d;
  }
};

// Run the engine over args (the format first, then the arguments) into buf,
// an empty buffer, which it allocates.  With a sink, output
// beyond a few megabytes (a huge width, say) is written to the stream that
// sink(sink_arg) gives at that moment (dropped when it gives null), so buf
// then holds only the rest; without one everything stays in buf.
void format_into(format_buffer &buf, node *args, FILE *(*sink)(void *) = nullptr,
                 void *sink_arg = nullptr);

#endif
