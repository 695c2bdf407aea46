// The record reader: input buffers and the cutting of records at the separator RS.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/csv.h"
#include "io/fields.h"
#include "io/input.h"
#include "io/io_internal.h"
#include "main/dialect.h"
#include "main/globals.h"
#include "regex/regex.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

// terminals are read a line at a time; everything else in large blocks
constexpr size_t TERMINAL_BLOCK = 128;
constexpr size_t FILE_BLOCK = 64 * 1024;

int get_rs() {
  node *rs = string_of(RS_var->held_value);
  return rs->string_length > 1 ? 0 : static_cast<unsigned char>(rs->string[0]);
}

// An RS of two or more bytes is a regular expression; one without special
// characters is searched as plain text.  The compiled RS seen last is kept.
struct long_separator {
  const char *text;
  size_t length;
  rx_pattern *pattern;  // null when the text is searched as it is
};

static std::string rs_source;
static rx_pattern *rs_pattern = nullptr;
static bool rs_folded = false;
static bool rs_plain = false;

static bool plain_text(const char *s, size_t n) {
  static constexpr char special[] = "\\^$.[]|()*+?{}";
  for (size_t i = 0; i < n; i++)
    if (memchr(special, s[i], sizeof special - 1) != nullptr) return false;
  return true;
}

static bool has_letters(const char *s, size_t n) {
  for (size_t i = 0; i < n; i++)
    if ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')) return true;
  return false;
}

static long_separator separator_of(node *rs) {
  bool fold = regex_fold_wanted();
  if (rs_source.size() != rs->string_length ||
      memcmp(rs_source.data(), rs->string, rs->string_length) != 0 || fold != rs_folded ||
      (!rs_plain && rs_pattern == nullptr)) {
    if (rs_pattern != nullptr) rx_free(rs_pattern);
    rs_pattern = nullptr;
    rs_source.assign(rs->string, rs->string_length);
    rs_folded = fold;
    rs_plain = plain_text(rs->string, rs->string_length) &&
               !(fold && has_letters(rs->string, rs->string_length));
    if (!rs_plain) rs_pattern = make_regexp(rs, fold);
  }
  return {rs_source.data(), rs_source.size(), rs_pattern};
}

// The first separator in text[from..len): its bounds in *s and *e.  An empty
// match separates nothing and is passed over.
static bool find_separator(const long_separator &sep, const char *text, size_t len, size_t from,
                           size_t *s, size_t *e) {
  if (sep.pattern == nullptr) {
    if (from > len) return false;
    const void *hit = memmem(text + from, len - from, sep.text, sep.length);
    if (hit == nullptr) return false;
    *s = static_cast<size_t>(static_cast<const char *>(hit) - text);
    *e = *s + sep.length;
    return true;
  }
  rx_registers regs;
  rx_text_memo memo;
  while (from <= len) {
    ptrdiff_t at = rx_search(sep.pattern, text, len, from, len - from, &regs, &memo);
    if (at < 0) return false;
    if (regs.end[0] > at) {
      *s = static_cast<size_t>(at);
      *e = static_cast<size_t>(regs.end[0]);
      return true;
    }
    from = static_cast<size_t>(at) + 1;
  }
  return false;
}

void inbuf_restamp(inbuf *in) {
  static unsigned long last_stamp = 0;
  in->stamp = ++last_stamp;
}

char *inbuf_make_room(inbuf *in, char *start, size_t avail) {
  if (start > in->buf_start) {
    memmove(in->buf_start, start, avail);
  } else {
    size_t size = in->buf_size * 2;
    in->buf_start = static_cast<char *>(realloc_or_die(in->buf_start, size, "get"));
    in->buf_size = size;
  }
  inbuf_restamp(in);
  in->buf_count = static_cast<ptrdiff_t>(avail);
  return in->read_pos = in->buf_start;
}

inbuf *inbuf_open(int fd, const char *name) {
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
  in->name = nullptr;
  if (name != nullptr && strcmp(name, "-") != 0) {
    size_t n = strlen(name) + 1;
    in->name = static_cast<char *>(alloc_or_die(n, "nextfile"));
    memcpy(in->name, name, n);
  }
  in->records = 0;
  inbuf_restamp(in);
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
  keep_record_in_buffer(in->buf_start, in->buf_size);
  keep_record_in_buffer(in->spill_buf, in->spill_size);
  int failed = 0;
  if (close(in->fd) == -1) {
    warn("close of fd %d failed", in->fd);
    failed = 1;
  } else {
    plug_standard_fd(in->fd);
  }
  free(in->buf_start);
  free(in->spill_buf);
  free(in->name);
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
  inbuf_restamp(in);
  return true;
}

// A record ended by a separator of two or more bytes.  The record being read
// stays in one piece in the primary buffer, which is compacted or grown when
// it fills.  A match that reaches the end of the data read so far may go on in
// the data still to come, so it is taken only at the end of input.
static ptrdiff_t read_long_record(const char **text, inbuf *in, const long_separator &sep) {
  char *start = in->read_pos;
  size_t from = 0;  // plain text: no separator starts before this offset
  size_t s = 0, e = 0;
  for (;;) {
    size_t avail = static_cast<size_t>(in->buf_start + in->buf_count - start);
    bool found = find_separator(sep, start, avail, from, &s, &e);
    if (found && (e < avail || sep.pattern == nullptr)) break;
    if (sep.pattern == nullptr && avail >= sep.length) from = avail - sep.length + 1;
    if (start + avail == in->buf_start + in->buf_size) {
      start = inbuf_make_room(in, start, avail);
    }
    char *data_end = start + avail;
    ptrdiff_t n = read_some(in->fd, data_end, static_cast<size_t>(in->buf_start + in->buf_size - data_end));
    if (n < 0) {
      in->buf_count = -1;
      return -1;
    }
    if (n == 0) {
      in->read_pos = data_end;
      if (found) break;  // the separator ends the input
      if (avail == 0) return -1;
      if (rules.unterminated_warning) warn("record not terminated");
      *data_end = '\0';
      *text = start;
      return static_cast<ptrdiff_t>(avail);
    }
    in->buf_count += n;
  }
  in->read_pos = start + e;
  start[s] = '\0';
  *text = start;
  return static_cast<ptrdiff_t>(s);
}

ptrdiff_t read_record(const char **text, inbuf *in) {
  if (csv_mode) return read_csv_record(text, in);
  node *rs_value = string_of(RS_var->held_value);
  int rs = rs_value->string_length > 1 ? 0 : static_cast<unsigned char>(rs_value->string[0]);
  if (in->buf_count <= 0 || in->read_pos >= in->buf_start + in->buf_count) {
    if (!refill(in)) return -1;
  }
  if (rs_value->string_length > 1) return read_long_record(text, in, separator_of(rs_value));
  if (rs != 0) {
    // the common case: the separator lies in what the buffer holds already
    char *start = in->read_pos;
    char *p = static_cast<char *>(memchr(start, rs, static_cast<size_t>(in->buf_start + in->buf_count - start)));
    if (p != nullptr) {
      in->read_pos = p + 1;
      *p = '\0';
      *text = start;
      return p - start;
    }
  }
  char *const buf_end = in->buf_start + in->buf_size;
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
      inbuf_restamp(in);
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
    } else if (rules.unterminated_warning) {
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
