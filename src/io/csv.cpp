// CSV input: finding where a record ends in buffered input, and splitting a record into fields.
#include "io/csv.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "io/input.h"
#include "main/dialect.h"
#include "value/diag.h"

bool csv_mode = false;

static ptrdiff_t read_more(int fd, char *at, size_t room) {
  ssize_t n;
  do n = read(fd, at, room);
  while (n < 0 && errno == EINTR);
  return n;
}

// The first newline in p[0..end) outside quotes, given whether p starts
// inside them; null when there is none, *quoted then telling the state at end.
static char *record_end(char *p, char *end, bool *quoted) {
  while (p < end) {
    if (!*quoted) {
      char *nl = static_cast<char *>(memchr(p, '\n', static_cast<size_t>(end - p)));
      char *stop = nl != nullptr ? nl : end;
      char *q = static_cast<char *>(memchr(p, '"', static_cast<size_t>(stop - p)));
      if (q == nullptr) return nl;
      *quoted = true;
      p = q + 1;
    } else {
      char *q = static_cast<char *>(memchr(p, '"', static_cast<size_t>(end - p)));
      if (q == nullptr) return nullptr;
      // a doubled quote closes and reopens: the state is the parity of quotes
      *quoted = false;
      p = q + 1;
    }
  }
  return nullptr;
}

// The record being read stays in one piece in the primary buffer, which is
// compacted or grown when it fills.
ptrdiff_t read_csv_record(const char **text, inbuf *in) {
  char *start = in->read_pos;
  // nothing left (or the input ended before): read afresh, as read_record does
  if (in->buf_count <= 0 || start >= in->buf_start + in->buf_count) {
    start = in->read_pos = in->buf_start;
    in->buf_count = 0;
    inbuf_restamp(in);
  }
  size_t scanned = 0;  // bytes of the record already scanned
  bool quoted = false;
  char *nl;
  for (;;) {
    char *data_end = in->buf_start + in->buf_count;
    nl = record_end(start + scanned, data_end, &quoted);
    if (nl != nullptr) break;
    size_t avail = static_cast<size_t>(data_end - start);
    scanned = avail;
    if (data_end == in->buf_start + in->buf_size) {
      start = inbuf_make_room(in, start, avail);
      data_end = start + avail;
    }
    ptrdiff_t n = read_more(in->fd, data_end, static_cast<size_t>(in->buf_start + in->buf_size - data_end));
    if (n < 0) {
      in->buf_count = -1;
      return -1;
    }
    if (n == 0) {
      in->read_pos = data_end;
      if (quoted) {
        if (in->name == nullptr)
          fatal_error("unclosed quote in CSV record %zu of standard input", in->records + 1);
        fatal_error("unclosed quote in CSV record %zu of `%s'", in->records + 1, in->name);
      }
      if (avail == 0) {
        in->buf_count = -1;
        return -1;
      }
      if (rules.unterminated_warning) warn("record not terminated");
      in->records++;
      *data_end = '\0';
      *text = start;
      return static_cast<ptrdiff_t>(avail);
    }
    in->buf_count += n;
  }
  in->read_pos = nl + 1;
  if (nl > start && nl[-1] == '\r') nl--;
  *nl = '\0';
  in->records++;
  *text = start;
  return nl - start;
}

// the unquoted text of the field being split
static std::string scratch;

// One field with quotes from scan on: its text into scratch; returns where it
// ends (at a comma outside quotes, or at end).
static const char *unquote(const char *scan, const char *end) {
  scratch.clear();
  bool quoted = false;
  while (scan < end) {
    if (!quoted) {
      const char *stop = scan;
      while (stop < end && *stop != ',' && *stop != '"') stop++;
      scratch.append(scan, static_cast<size_t>(stop - scan));
      scan = stop;
      if (scan == end || *scan == ',') break;
      quoted = true;
      scan++;
    } else {
      const char *q = static_cast<const char *>(memchr(scan, '"', static_cast<size_t>(end - scan)));
      const char *stop = q != nullptr ? q : end;
      scratch.append(scan, static_cast<size_t>(stop - scan));
      if (q == nullptr) return end;  // never closed: the field runs to the end
      if (q + 1 < end && q[1] == '"') {
        scratch += '"';
        scan = q + 2;
      } else {
        quoted = false;
        scan = q + 1;
      }
    }
  }
  return scan;
}

const char *csv_unquote_field(const char *scan, const char *end, const char **text, size_t *len) {
  scan = unquote(scan, end);
  *text = scratch.data();
  *len = scratch.size();
  return scan;
}

size_t csv_split(size_t limit, const char **cursor, size_t len, field_store_fn in_place,
                 field_store_fn copied, node *array) {
  return csv_split_with(limit, cursor, len, in_place, copied, array);
}

ptrdiff_t csv_count_fields(const char *text, size_t len) {
  if (len == 0) return 0;
  if (memchr(text, '"', len) != nullptr) return -1;
  return static_cast<ptrdiff_t>(1 + count_bytes_equal(text, len, ','));
}

void csv_separator_assigned(bool fs) {
  static bool warned[2] = {false, false};
  if (warned[fs]) return;
  warned[fs] = true;
  warn("%s is ignored with --csv", fs ? "FS" : "RS");
}
