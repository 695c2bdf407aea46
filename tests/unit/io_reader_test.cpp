// Unit tests of the record reader: separators, paragraph mode, refills and in-place records.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "io/input.h"
#include "io_test_support.h"

namespace {

struct ReaderTest : ::testing::Test {
  io_vars vars;
  temp_dir dir;

  // Every record of data read from a regular file, with RS as given; an entry
  // "!" follows each record that drew the warning.
  std::vector<std::string> records(const std::string &data, const char *rs) {
    io_vars::set(RS_var, rs);
    int fd = open(dir.write("in", data).c_str(), O_RDONLY);
    return drain(fd);
  }
  std::vector<std::string> drain(int fd) {
    inbuf *in = inbuf_open(fd);
    std::vector<std::string> out;
    const char *text;
    ptrdiff_t len;
    for (;;) {
      testing::internal::CaptureStderr();
      len = read_record(&text, in);
      std::string err = testing::internal::GetCapturedStderr();
      if (len < 0) break;
      out.emplace_back(text, static_cast<size_t>(len));
      EXPECT_EQ(text[len], '\0');
      if (err.find("record not terminated") != std::string::npos) out.push_back("!");
    }
    EXPECT_EQ(read_record(&text, in), -1);  // and again after the end
    EXPECT_EQ(in->buf_count, -1);
    inbuf_close(in);
    return out;
  }
};

using rec = std::vector<std::string>;

TEST_F(ReaderTest, SingleCharacterSeparator) {
  using namespace std::string_literals;
  struct {
    std::string data;
    const char *rs;
    rec want;
  } cases[] = {
      {"a\nb\n", "\n", {"a", "b"}},
      {"a\nb", "\n", {"a", "b", "!"}},
      {"", "\n", {}},
      {"x;;y;", ";", {"x", "", "y"}},
      {"a\0b\nc\n"s, "\n", {"a\0b"s, "c"}},
  };
  for (auto &c : cases) EXPECT_EQ(records(c.data, c.rs), c.want) << "data " << c.data;
}

// Two or more bytes: a regular expression, or plain text when nothing in it is special.
TEST_F(ReaderTest, LongSeparator) {
  using namespace std::string_literals;
  struct {
    std::string data;
    std::string rs;
    rec want;
  } cases[] = {
      {"1ab2aba", "ab", {"1", "2", "a", "!"}},
      {"a\r\nb\nc\r\n", "\r\n", {"a", "b\nc"}},
      {"a\r\n", "\r\n", {"a"}},
      {"a\r", "\r\n", {"a\r", "!"}},
      {"p\nq\n\n\n\nr\n\ns", "\n\n+", {"p\nq", "r", "s", "!"}},
      {"x\n\n\n", "\n\n+", {"x"}},  // a separator that ends the input
      {"a1b22c333", "[0-9]+", {"a", "b", "c"}},
      {"a.b-c", "[.-]|x", {"a", "b", "c", "!"}},
      {"abc", "x*", {"abc", "!"}},  // empty matches separate nothing
      {"a1bxc1", "x*1", {"a", "bxc"}},
      {"a\0\0b\0\0"s, "\0\0"s, {"a", "b"}},
      {";;a;;;;b", ";;", {"", "a", "", "b", "!"}},
  };
  for (auto &c : cases) {
    io_vars::set(RS_var, c.rs);
    int fd = open(dir.write("in", c.data).c_str(), O_RDONLY);
    EXPECT_EQ(drain(fd), c.want) << "RS " << c.rs << " data " << c.data;
  }
  IGNORECASE_var->held_value = new_number(1);
  EXPECT_EQ(records("aXYbxyc", "xy"), (rec{"a", "b", "c", "!"}));
  EXPECT_EQ(records("aXYbx.c", "x."), (rec{"a", "b", "c", "!"}));
}

TEST_F(ReaderTest, ParagraphMode) {
  struct {
    const char *data;
    rec want;
  } cases[] = {
      {"x\ny\n\nz\n", {"x\ny", "z"}},
      {"a\n\nb", {"a", "b", "!"}},
      {"a\n\nb\n", {"a", "b"}},
      // leading and repeated blank lines give no empty records
      {"\n\n\na\n\n\n\nb\n\n\n", {"a", "b"}},
      {"\n\n\n", {}},
  };
  for (auto &c : cases) EXPECT_EQ(records(c.data, ""), c.want) << "data " << c.data;
}

TEST_F(ReaderTest, RsIsReadAtEveryRecord) {
  int fd = open(dir.write("in", "a\nb;c;d\ne\n").c_str(), O_RDONLY);
  inbuf *in = inbuf_open(fd);
  const char *text;
  ptrdiff_t n = read_record(&text, in);
  EXPECT_EQ(std::string(text, n), "a");
  io_vars::set(RS_var, ";");
  n = read_record(&text, in);
  EXPECT_EQ(std::string(text, n), "b");
  io_vars::set(RS_var, "\n");
  n = read_record(&text, in);
  EXPECT_EQ(std::string(text, n), "c;d");
  RS_var->held_value = new_number(5);  // a number: its string "5"
  testing::internal::CaptureStderr();
  n = read_record(&text, in);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string(text, n), "e\n");
  inbuf_close(in);
}

// Data written into a pipe 1000 bytes at a time: reads end anywhere in a record.
static std::vector<std::string> through_pipe(ReaderTest &t, const std::string &data) {
  int p[2];
  EXPECT_EQ(pipe(p), 0);
  std::thread writer([&] {
    for (size_t at = 0; at < data.size(); at += 1000) {
      size_t n = std::min<size_t>(1000, data.size() - at);
      EXPECT_EQ(write(p[1], data.data() + at, n), static_cast<ssize_t>(n));
    }
    close(p[1]);
  });
  std::vector<std::string> got = t.drain(p[0]);
  writer.join();
  return got;
}

// Lines of many lengths, with a very long one, read from a file larger than
// the buffer and from a pipe: every record comes back whole.
TEST_F(ReaderTest, RecordsStraddlingRefills) {
  std::string data, paragraphs;
  rec want, want_paragraphs;
  for (int i = 0; i < 4000; i++) {
    std::string line(static_cast<size_t>((i * 7919) % 300), static_cast<char>('a' + i % 26));
    if (i == 1234) line.assign(300000, 'L');
    want.push_back(line);
    data += line + "\n";
    // paragraphs of two lines, apart by one to three blank lines
    std::string para = "p" + line + "\nq" + std::to_string(i);
    want_paragraphs.push_back(para);
    paragraphs += para + std::string(static_cast<size_t>(2 + i % 3), '\n');
  }
  EXPECT_EQ(records(data, "\n"), want);
  EXPECT_EQ(through_pipe(*this, data), want);
  EXPECT_EQ(records(paragraphs, ""), want_paragraphs);
  io_vars::set(RS_var, "");
  EXPECT_EQ(through_pipe(*this, paragraphs), want_paragraphs);
}

// Records of a long separator straddle refills and grow past the buffer, from
// a file and from a pipe; RS may change between records of one input.
TEST_F(ReaderTest, LongSeparatorAcrossRefills) {
  for (const char *rs : {"\r\n", "--+\r?\n"}) {
    std::string data;
    rec want;
    for (int i = 0; i < 3000; i++) {
      std::string line(static_cast<size_t>((i * 7919) % 300), static_cast<char>('a' + i % 26));
      if (i == 1234) line.assign(300000, 'L');
      want.push_back(line);
      data += line + (rs[0] == '\r' ? "\r\n" : std::string(static_cast<size_t>(2 + i % 5), '-') + "\n");
    }
    EXPECT_EQ(records(data, rs), want) << rs;
    EXPECT_EQ(through_pipe(*this, data), want) << rs;
  }
  int fd = open(dir.write("in", "a\nb12c1d\n\ne\nf\ng\n").c_str(), O_RDONLY);
  inbuf *in = inbuf_open(fd);
  rec got;
  const char *text;
  for (const char *rs : {"\n", "[0-9]+", "1", "", "\n"}) {
    io_vars::set(RS_var, rs);
    ptrdiff_t n = read_record(&text, in);
    got.emplace_back(text, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, (rec{"a", "b", "c", "d", "e"}));
  inbuf_close(in);
}

// Pieces written with pauses arrive as separate reads: a record, and the pair
// of newlines that ends a paragraph, may be cut anywhere between two reads.
TEST_F(ReaderTest, RecordsCutBetweenReads) {
  io_vars::set(RS_var, "");
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  std::thread writer([&] {
    for (const char *piece : {"a\nb\n", "\nc", "c\n", "\n", "\n\nd"}) {
      EXPECT_GT(write(p[1], piece, strlen(piece)), 0);
      usleep(20000);
    }
    close(p[1]);
  });
  EXPECT_EQ(drain(p[0]), (rec{"a\nb", "cc", "d", "!"}));
  writer.join();
}

// A separator cut between two reads is whole once the rest arrives; one that
// reaches the end of what has arrived waits for more, since it may go on.
TEST_F(ReaderTest, LongSeparatorCutBetweenReads) {
  struct {
    const char *rs;
    std::vector<const char *> pieces;
    rec want;
  } cases[] = {
      {"\r\n", {"a\r", "\nb\r\n", "c\r\n\r", "\n"}, {"a", "b", "c", ""}},
      {"\n\n+", {"a\n", "\n", "\n\nb\n\n", "\n\nc"}, {"a", "b", "c", "!"}},
      {"x[0-9]*y", {"ax1", "2", "3yb"}, {"a", "b", "!"}},
  };
  for (auto &c : cases) {
    io_vars::set(RS_var, c.rs);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::thread writer([&] {
      for (const char *piece : c.pieces) {
        EXPECT_GT(write(p[1], piece, strlen(piece)), 0);
        usleep(20000);
      }
      close(p[1]);
    });
    EXPECT_EQ(drain(p[0]), c.want) << c.rs;
    writer.join();
  }
}

// The blank line of a paragraph falls exactly on a refill of the 64 KiB buffer.
TEST_F(ReaderTest, ParagraphEndStraddlingARefill) {
  const size_t block = 64 * 1024;
  for (size_t first_nl : {block - 1, block - 2, block}) {
    std::string para1(first_nl, 'p');
    std::string data = para1 + "\n\nsecond\npara\n\n\nthird";
    data += std::string(block, 'q') + "\n";
    rec got = records(data, "");
    ASSERT_EQ(got.size(), 3u) << first_nl;
    EXPECT_EQ(got[0], para1);
    EXPECT_EQ(got[1], "second\npara");
    EXPECT_EQ(got[2], "third" + std::string(block, 'q'));
  }
}

TEST_F(ReaderTest, RecordsAreHandedOutInPlace) {
  int fd = open(dir.write("in", "one\ntwo\n").c_str(), O_RDONLY);
  inbuf *in = inbuf_open(fd);
  EXPECT_EQ(in->buf_size, 9u);  // a small file is read whole: its size plus one
  const char *text;
  read_record(&text, in);
  EXPECT_EQ(text, in->buf_start);
  read_record(&text, in);
  EXPECT_EQ(text, in->buf_start + 4);
  inbuf_close(in);
}

TEST_F(ReaderTest, FileOfSizeZeroWithDataIsReadInBlocks) {
  // such files say nothing of their length: a buffer of size plus one would
  // read them a byte at a time
  int fd = open("/proc/self/status", O_RDONLY);
  if (fd == -1) GTEST_SKIP() << "no /proc";
  inbuf *in = inbuf_open(fd);
  EXPECT_GT(in->buf_size, 4096u);
  const char *text;
  ASSERT_GT(read_record(&text, in), 0);
  EXPECT_EQ(std::string(text, 5), "Name:");
  inbuf_close(in);
}

TEST_F(ReaderTest, ReadErrorIsEndOfInput) {
  int fd = open(dir.path.c_str(), O_RDONLY);  // a directory: read fails
  EXPECT_EQ(drain(fd), rec{});
}

}  // namespace
