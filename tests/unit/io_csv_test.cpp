// Unit tests of CSV input: records across refills and reads, and splitting a field at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "io/csv.h"
#include "io/input.h"
#include "io_test_support.h"

namespace {

using rec = std::vector<std::string>;

rec drain(int fd) {
  inbuf *in = inbuf_open(fd);
  rec out;
  const char *text;
  ptrdiff_t len;
  testing::internal::CaptureStderr();
  while ((len = read_csv_record(&text, in)) >= 0) {
    EXPECT_EQ(text[len], '\0');
    out.emplace_back(text, static_cast<size_t>(len));
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_csv_record(&text, in), -1);
  EXPECT_EQ(in->buf_count, -1);
  EXPECT_EQ(in->records, out.size());
  inbuf_close(in);
  return out;
}

// Records with quoted newlines, doubled quotes and CRLF ends, some far longer
// than the buffer, from a file and from a pipe written in pieces of odd sizes:
// every record comes back whole, a quote or a CR cut from what follows by a read.
TEST(CsvReader, RecordsAcrossRefillsAndReads) {
  io_vars vars;
  temp_dir dir;
  std::string data;
  rec want;
  for (int i = 0; i < 3000; i++) {
    std::string body(static_cast<size_t>((i * 7919) % 200), static_cast<char>('a' + i % 26));
    if (i == 1234) body.assign(200000, 'L');
    std::string r = "x";
    r += std::to_string(i);
    r += ",\"";
    r += body;
    r += "\n\"\"";
    r.append(body, 0, 9);
    r += "\",";
    want.push_back(r);
    data += r + (i % 3 == 0 ? "\r\n" : "\n");
  }
  int fd = open(dir.write("in", data).c_str(), O_RDONLY);
  EXPECT_EQ(drain(fd), want);
  // the first 40 records byte by byte, then the whole in pieces of 997 bytes
  size_t head_bytes = 0;
  for (size_t i = 0; i < 40; i++) head_bytes += want[i].size() + (i % 3 == 0 ? 2 : 1);
  for (size_t piece : {size_t(1), size_t(997)}) {
    size_t size = piece == 1 ? head_bytes : data.size();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::thread writer([&] {
      for (size_t at = 0; at < size; at += piece) {
        size_t n = std::min(piece, size - at);
        EXPECT_EQ(write(p[1], data.data() + at, n), static_cast<ssize_t>(n));
      }
      close(p[1]);
    });
    rec got = drain(p[0]);
    writer.join();
    EXPECT_EQ(got, piece == 1 ? rec(want.begin(), want.begin() + 40) : want);
  }
}

rec pieces;
void keep(size_t n, const char *text, size_t len, node *) {
  EXPECT_EQ(n, pieces.size() + 1);
  pieces.emplace_back(text, len);
}

// Asked for one field more at a time, as field references do, the split
// resumes where it stopped and ends with the same fields as splitting at once.
TEST(CsvSplit, OneFieldAtATime) {
  const char *cases[] = {"a,\"b,\"\"c\"\",d\",,\"\",e,", "\"x\ny\",z", ",", "\"open,end", "p"};
  for (const char *text : cases) {
    size_t len = strlen(text);
    pieces.clear();
    const char *cursor = text;
    csv_split(SPLIT_LIMIT_ALL, &cursor, len, keep, keep, nullptr);
    EXPECT_EQ(cursor, text + len);
    rec whole = pieces;
    pieces.clear();
    cursor = text;
    size_t saved = field_high;
    field_high = 0;
    while (cursor != text + len)
      field_high = csv_split(field_high + 1, &cursor, static_cast<size_t>(text + len - cursor), keep,
                             keep, nullptr);
    field_high = saved;
    EXPECT_EQ(pieces, whole) << text;
    ptrdiff_t counted = csv_count_fields(text, len);
    if (counted >= 0) {
      EXPECT_EQ(static_cast<size_t>(counted), whole.size()) << text;
    }
  }
}

// Texts of every length up to a few blocks, with commas and quotes anywhere
// (block edges, doubled, unclosed), split as a plain reading of the rules
// splits them.  Each text sits in a block of its own length, so that a read
// past its end is caught by the sanitizer build.
TEST(CsvSplit, MatchesAPlainReading) {
  auto reference = [](const std::string &t) {
    rec out;
    if (t.empty()) return out;
    out.emplace_back();
    bool quoted = false;
    for (size_t i = 0; i < t.size(); i++) {
      char c = t[i];
      if (quoted) {
        if (c != '"')
          out.back() += c;
        else if (i + 1 < t.size() && t[i + 1] == '"')
          out.back() += c, i++;
        else
          quoted = false;
      } else if (c == ',') {
        out.emplace_back();
      } else if (c == '"') {
        quoted = true;
      } else {
        out.back() += c;
      }
    }
    return out;
  };
  const char alphabet[] = {'a', 'b', ',', '"', 'c', ' ', ','};
  uint32_t seed = 777;
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (size_t len = 0; len <= 50; len++) {
    for (int round = 0; round < 8; round++) {
      std::string t;
      for (size_t i = 0; i < len; i++) t += alphabet[next() % sizeof alphabet];
      std::unique_ptr<char[]> exact(new char[len ? len : 1]);
      memcpy(exact.get(), t.data(), len);
      pieces.clear();
      const char *cursor = exact.get();
      csv_split(SPLIT_LIMIT_ALL, &cursor, len, keep, keep, nullptr);
      EXPECT_EQ(pieces, reference(t)) << t;
      ptrdiff_t counted = csv_count_fields(exact.get(), len);
      EXPECT_EQ(counted, t.find('"') == std::string::npos ? static_cast<ptrdiff_t>(pieces.size()) : -1) << t;
    }
  }
}

}  // namespace
