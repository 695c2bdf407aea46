// The record reader: input buffers and the cutting of records at the separator RS.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "io/fields.h"
#include "io/input.h"
#include "io/io_internal.h"
#include "main/globals.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

// terminals are read a line at a time; everything else in large blocks
constexpr size_t TERMINAL_BLOCK = 128;
constexpr size_t FILE_BLOCK = 64 * 1024;

int get_rs() {
  node *rs = string_of(RS_var->held_value);
  return static_cast<unsigned char>(rs->string[0]);
}

inbuf *inbuf_open(int fd) {
  if (fd == -1) return nullptr;
  inbuf *in = static_cast<inbuf *>(alloc_or_die(sizeof(inbuf), "nextfile"));
  size_t size = TERMINAL_BLOCK;
  if (!isatty(fd)) {
    struct stat st;
    if (fstat(fd, &st) != 0) fatal_error("can't stat fd %d", fd);
    size = FILE_BLOCK;
    // a small regular file is read whole by a single read; a size of 0 tells
    // nothing (the kernel's files report it whatever they hold)
    if (lseek(fd, 0, SEEK_CUR) != -1 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        st.st_size < off_t(FILE_BLOCK))
      size = static_cast<size_t>(st.st_size) + 1;
  }
  errno = 0;
  in->fd = fd;
  in->buf_size = size;
  in->buf_start = static_cast<char *>(alloc_or_die(size, "nextfile"));
  in->read_pos = in->buf_start;
  in->buf_count = 0;
  in->spill_size = size < TERMINAL_BLOCK ? size : TERMINAL_BLOCK;
  in->spill_buf = static_cast<char *>(alloc_or_die(in->spill_size, "nextfile"));
  return in;
}

void plug_standard_fd(int fd) {
  if (fd < 0 || fd > 2) return;
  int n = open("/dev/null", O_RDWR);
  if (n >= 0 && n != fd) {
    dup2(n, fd);
    close(n);
  }
}

int inbuf_close(inbuf *in) {
  keep_record_outside(in->buf_start, in->buf_size);
  keep_record_outside(in->spill_buf, in->spill_size);
  int failed = 0;
  if (close(in->fd) == -1) {
    warn("close of fd %d failed", in->fd);
    failed = 1;
  } else {
    plug_standard_fd(in->fd);
  }
  free(in->buf_start);
  free(in->spill_buf);
  free(in);
  return failed;
}

static ptrdiff_t read_some(int fd, char *at, size_t room) {
  ssize_t n;
  do n = read(fd, at, room);
  while (n < 0 && errno == EINTR);
  return n;
}

// Append text[0..n) to the record assembled in the spill buffer (*held bytes
// so far), growing it by doubling; room for a NUL always remains.
static void spill_append(inbuf *in, size_t *held, const char *text, size_t n, const char *who) {
  size_t need = *held + n + 1;
  if (need > in->spill_size) {
    size_t size = in->spill_size;
    while (size < need) size *= 2;
    in->spill_buf = static_cast<char *>(realloc_or_die(in->spill_buf, size, who));
    in->spill_size = size;
  }
  memcpy(in->spill_buf + *held, text, n);
  *held += n;
}

// Fill the primary buffer afresh; false at end of input or on an error.
static bool refill(inbuf *in) {
  ptrdiff_t n = read_some(in->fd, in->buf_start, in->buf_size);
  if (n <= 0) {
    in->buf_count = -1;
    return false;
  }
  in->buf_count = n;
  in->read_pos = in->buf_start;
  return true;
}

ptrdiff_t read_record(const char **text, inbuf *in) {
  int rs = get_rs();
  char *const buf_end = in->buf_start + in->buf_size;
  if (in->buf_count <= 0 || in->read_pos >= in->buf_start + in->buf_count) {
    if (!refill(in)) return -1;
  }
  if (rs == 0) {
    // paragraph mode: newlines before a record separate nothing
    for (;;) {
      char *data_end = in->buf_start + in->buf_count;
      while (in->read_pos < data_end && *in->read_pos == '\n') in->read_pos++;
      if (in->read_pos < data_end) break;
      if (!refill(in)) return -1;
    }
  }

  char *start = in->read_pos;  // the record's part in the primary buffer
  size_t held = 0;             // bytes of the record already in the spill buffer
  char *scan = start;
  bool after_newline = false;  // paragraph mode: the byte before scan is a newline
  char *rec_end = nullptr;     // the record's end in the primary buffer
  bool pair_straddles = false; // the ending pair began with the spill buffer's last byte
  char *next = nullptr;        // where the next record starts
  bool at_eof = false;
  for (;;) {
    char *data_end = in->buf_start + in->buf_count;
    if (rs != 0) {
      char *p = static_cast<char *>(memchr(scan, rs, static_cast<size_t>(data_end - scan)));
      if (p != nullptr) {
        rec_end = p;
        next = p + 1;
        break;
      }
    } else {
      if (after_newline && scan < data_end) {
        if (*scan == '\n') {
          if (scan == in->buf_start && held > 0) {
            pair_straddles = true;
          } else {
            rec_end = scan - 1;
          }
          next = scan + 1;
          break;
        }
        after_newline = false;
      }
      while (scan < data_end) {
        char *p = static_cast<char *>(memchr(scan, '\n', static_cast<size_t>(data_end - scan)));
        if (p == nullptr) {
          scan = data_end;
          break;
        }
        if (p + 1 == data_end) {
          scan = data_end;
          after_newline = true;
          break;
        }
        if (p[1] == '\n') {
          rec_end = p;
          next = p + 2;
          break;
        }
        scan = p + 1;
      }
      if (next != nullptr) break;
    }
    scan = data_end;
    if (data_end == buf_end) {
      // the primary buffer is full: keep what we have and read afresh
      spill_append(in, &held, start, static_cast<size_t>(data_end - start), "get");
      ptrdiff_t n = read_some(in->fd, in->buf_start, in->buf_size);
      if (n < 0) {
        in->buf_count = -1;
        return -1;
      }
      in->buf_count = n;
      start = scan = in->read_pos = in->buf_start;
      if (n == 0) {
        at_eof = true;
        break;
      }
      continue;
    }
    ptrdiff_t n = read_some(in->fd, data_end, static_cast<size_t>(buf_end - data_end));
    if (n < 0) {
      in->buf_count = -1;
      return -1;
    }
    if (n == 0) {
      at_eof = true;
      break;
    }
    in->buf_count += n;
  }

  if (at_eof) {
    char *data_end = in->buf_start + in->buf_count;
    rec_end = data_end;
    next = data_end;
    size_t total = held + static_cast<size_t>(data_end - start);
    if (total == 0) {
      in->read_pos = data_end;
      return -1;
    }
    char last = data_end > start ? data_end[-1] : in->spill_buf[held - 1];
    if (rs == 0 && last == '\n') {
      if (data_end > start)
        rec_end = data_end - 1;
      else
        pair_straddles = true;  // drop the spill buffer's last byte
    } else {
      warn("record not terminated");
    }
  }

  in->read_pos = next;
  if (held == 0) {
    *rec_end = '\0';
    *text = start;
    return rec_end - start;
  }
  if (pair_straddles) {
    held--;
  } else {
    spill_append(in, &held, in->buf_start, static_cast<size_t>(rec_end - in->buf_start), "get2");
  }
  in->spill_buf[held] = '\0';
  *text = in->spill_buf;
  return static_cast<ptrdiff_t>(held);
}
