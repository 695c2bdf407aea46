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
      {"1ab2aba", "ab", {"1", "b2", "b"}},  // only the first character counts
      {"a\0b\nc\n"s, "\n", {"a\0b"s, "c"}},
  };
  for (auto &c : cases) EXPECT_EQ(records(c.data, c.rs), c.want) << "data " << c.data;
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
