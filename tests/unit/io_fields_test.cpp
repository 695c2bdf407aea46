// Unit tests of field splitting, field stores and the rebuilding of $0.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "main/dialect.h"
#include "io/fields.h"
#include "io/input.h"
#include "io_test_support.h"

namespace {

using strings = std::vector<std::string>;

struct FieldsTest : ::testing::Test {
  io_vars vars;
  std::string input;  // the text of the record "read from input"

  void SetUp() override {
    rules = default_dialect;
    init_fields();
  }
  void TearDown() override { rules = default_dialect; }

  void load(const std::string &text) {
    input = text;
    record_from_input = true;
    install_record(input.data(), input.size());
  }
  static std::string text(node *v) {
    v = string_of(v);
    return std::string(v->string, v->string_length);
  }
  std::string field(size_t n) { return text(*field_slot(n, false)); }
  std::string record() { return record_text_current ? text(field_table[0]) : field(0); }
  double nf() {
    if (io_vars::number(NF_var) == -1) field_slot(FIELD_LIMIT_ALL, false);
    return io_vars::number(NF_var);
  }
  void assign(size_t n, const char *value) {
    node **slot = field_slot(n, true);
    *slot = new_string(value, strlen(value));
  }
  strings all_fields() {
    strings out;
    for (size_t i = 1; i <= static_cast<size_t>(nf()); i++) out.push_back(field(i));
    return out;
  }
};

TEST_F(FieldsTest, SeparatorKinds) {
  struct {
    const char *fs, *record;
    strings want;
  } cases[] = {
      {" ", "  a \t b  ", {"a", "b"}},
      {" ", "", {}},
      {" ", "a\nb", {"a\nb"}},  // a newline is no blank
      {":", "a::b:", {"a", "", "b", ""}},
      {":", ":", {"", ""}},
      {":", "", {}},
      {"\t", "a\t\tb", {"a", "", "b"}},
      {"|", "a|b.c", {"a", "b.c"}},  // one character is never a regular expression
      {".", "a|b.c", {"a|b", "c"}},
      {"", "a b", {"a", " ", "b"}},
      {"", "", {}},
      {", *", "a,b,  c", {"a", "b", "c"}},
      {", *", "", {""}},
      {":+", ":a::b:", {"", "a", "b", ""}},
      {"x*", "abxc", {"a", "b", "c"}},  // an empty match splits between characters
      {"[0-9]+", "12ab3c", {"", "ab", "c"}},
  };
  for (auto &c : cases) {
    io_vars::set(FS_var, c.fs);
    load(c.record);
    EXPECT_EQ(all_fields(), c.want) << "FS \"" << c.fs << "\" on \"" << c.record << "\"";
  }
}

// Whatever is referenced first, a record has the same fields and the same NF;
// a field read beyond the last one is not counted.
TEST_F(FieldsTest, ReferenceOrderNeverChangesTheRecord) {
  struct {
    const char *fs, *record;
    double nf;
  } cases[] = {
      {":+", "a:b:", 3}, {":", "a:b:", 3}, {" ", "a b  ", 2}, {", *", "a, b,", 3}, {":", "a:b", 2},
      {" ", " \t a\t\tb c\t", 3}, {"\t", "\t\t", 3}, {"", "abc", 3}, {":", "", 0}, {" ", "  ", 0},
  };
  std::vector<std::vector<size_t>> orders = {{2}, {3}, {}, {5, 6}, {1, 7, 2}, {3, 2, 1}};
  for (auto &c : cases) {
    io_vars::set(FS_var, c.fs);
    for (auto &order : orders) {
      load(c.record);
      for (size_t n : order) field(n);
      EXPECT_EQ(nf(), c.nf) << c.fs << " on " << c.record << " after " << order.size();
      EXPECT_EQ(record(), c.record);
    }
  }
}

TEST_F(FieldsTest, StoresRebuildTheRecordWithOfs) {
  io_vars::set(OFS_var, "-");
  struct {
    std::vector<size_t> reads;
    size_t n;
    const char *value, *want;
    double nf;
  } cases[] = {
      {{}, 2, "X", "a-X-c", 3},
      {{}, 5, "e", "a-b-c--e", 5},
      {{}, 3, "", "a-b-", 3},  // an empty last field keeps its separator
      {{7}, 5, "e", "a-b-c--e", 5},
      {{9}, 1, "z", "z-b-c", 3},
  };
  for (auto &c : cases) {
    load("a b c");
    for (size_t n : c.reads) EXPECT_EQ(field(n), "");
    assign(c.n, c.value);
    EXPECT_EQ(record(), c.want);
    EXPECT_EQ(nf(), c.nf);
  }
}

TEST_F(FieldsTest, ReadingBeyondTheLastFieldChangesNothing) {
  load("a b c");
  EXPECT_EQ(field(7), "");
  EXPECT_EQ(nf(), 3);
  EXPECT_EQ(field_table[0]->string, input.data());  // still the text read, in place
  EXPECT_EQ(field(1000000000), "");
  EXPECT_EQ(nf(), 3);
}

TEST_F(FieldsTest, AssigningNfFirstRebuildsTheWholeRecord) {
  load("a  b c d e");
  field_slot(FIELD_LIMIT_ALL, true);  // NF = 2 as the first statement
  NF_var->held_value = new_number(2);
  EXPECT_EQ(record(), "a b c d e");
  EXPECT_EQ(nf(), 5);

  load("a  b c d e");
  EXPECT_EQ(nf(), 5);  // NF read first, then assigned
  NF_var->held_value = new_number(2);
  EXPECT_EQ(record(), "a  b c d e");
  EXPECT_EQ(io_vars::number(NF_var), 2);
}

TEST_F(FieldsTest, ARebuiltRecordStaysTheSameValueUntilAFieldChanges) {
  load("a b");
  assign(1, "x");
  node *first = *field_slot(0, false);
  EXPECT_EQ(*field_slot(0, false), first);  // $0 == $0 compares one live value
  io_vars::set(OFS_var, ":");
  EXPECT_EQ(record(), "x:b");
}

TEST_F(FieldsTest, SeparatorIsCapturedPerInputRecord) {
  io_vars::set(FS_var, ":");
  load("a:b c");
  io_vars::set(FS_var, " ");
  EXPECT_EQ(field(1), "a");
  // a store into $0 is split with the separator of the last input record
  const char *text = "x:y z";
  field_table[0] = new_string(text, strlen(text));
  install_record(field_table[0]->string, field_table[0]->string_length);
  EXPECT_EQ(field(2), "y z");
  load("a:b c");
  EXPECT_EQ(field(2), "c");
}

TEST_F(FieldsTest, CaseFoldingOfRegexSeparators) {
  io_vars::set(FS_var, "x+");
  IGNORECASE_var->held_value = new_number(1);
  load("aXxb");
  EXPECT_EQ(all_fields(), (strings{"a", "b"}));
  IGNORECASE_var->held_value = new_number(0);
  load("aXxb");
  EXPECT_EQ(all_fields(), (strings{"aX", "b"}));
  IGNORECASE_var->held_value = new_number(1);
  rules = strict_dialect;
  load("aXxb");
  EXPECT_EQ(all_fields(), (strings{"aX", "b"}));
}

TEST_F(FieldsTest, IllegalRegexSeparatorIsFatal) {
  io_vars::set(FS_var, "a(");
  load("xa(y");
  EXPECT_EXIT(field(1), testing::ExitedWithCode(1),
              "fatal error: illegal regular expression for FS: `a\\('");
}

// Records of every length up to a few blocks, with separators at every kind of
// position (block edges, the very start and end, runs), split lazily in
// different orders, give the fields of a byte-by-byte reading.  Each record
// sits in a block of its own length, so that a read past its end is caught
// by the sanitizer build.
TEST_F(FieldsTest, SplittingMatchesAByteByByteReading) {
  auto reference = [](const std::string &r, char fs, bool newline_blank) {
    strings out;
    if (r.empty()) return out;
    if (fs != ' ') {
      out.emplace_back();
      for (char c : r) {
        if (c == fs)
          out.emplace_back();
        else
          out.back() += c;
      }
      return out;
    }
    auto blank = [&](char c) { return c == ' ' || c == '\t' || (newline_blank && c == '\n'); };
    for (size_t i = 0; i < r.size();) {
      while (i < r.size() && blank(r[i])) i++;
      if (i == r.size()) break;
      size_t j = i;
      while (j < r.size() && !blank(r[j])) j++;
      out.push_back(r.substr(i, j - i));
      i = j;
    }
    return out;
  };
  const char alphabet[] = {'a', 'b', ' ', '\t', '\n', ':', 'c', ' '};
  uint32_t seed = 12345;
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (bool newline_blank : {false, true}) {
    rules.newline_in_blanks = newline_blank;
    for (const char *fs : {" ", ":", "\t"}) {
      io_vars::set(FS_var, fs);
      for (size_t len = 0; len <= 50; len++) {
        for (int round = 0; round < 6; round++) {
          std::string r;
          for (size_t i = 0; i < len; i++) r += alphabet[next() % sizeof alphabet];
          strings want = reference(r, fs[0], newline_blank);
          std::unique_ptr<char[]> exact(new char[len + 1]);
          memcpy(exact.get(), r.data(), len);
          exact[len] = '\0';
          record_from_input = true;
          install_record(exact.get(), len);
          if (round % 3 == 1) field(want.size() / 2 + 1);  // a part first, the rest later
          if (round % 3 == 2) field(1);
          EXPECT_EQ(all_fields(), want) << "FS \"" << fs << "\" on \"" << r << "\"";
          load("");  // nothing refers to the block any more
        }
      }
    }
  }
}

TEST_F(FieldsTest, SplitNumbersFromOneWhateverTheRecord) {
  load("p q r");
  field(3);
  static strings got;
  got.clear();
  const char *s = "1:2";
  split_fields(SPLIT_LIMIT_ALL, s, &s, 3, ":",
               [](size_t n, const char *t, size_t len, node *) {
                 got.push_back(std::to_string(n) + "=" + std::string(t, len));
               },
               nullptr);
  EXPECT_EQ(got, (strings{"1=1", "2=2"}));
}

// $0 and a half-split record outlive the buffer they were read into.
TEST_F(FieldsTest, RecordOutlivesItsInputBuffer) {
  temp_dir dir;
  int fd = open(dir.write("in", "a b c\n").c_str(), O_RDONLY);
  inbuf *in = inbuf_open(fd);
  ASSERT_EQ(next_record(in), 0);
  EXPECT_EQ(field(1), "a");
  keep_record_outside(in->buf_start, in->buf_size);  // as inbuf_close does
  memset(in->buf_start, 'Z', in->buf_size);         // as a later read would
  EXPECT_EQ(record(), "a b c");
  EXPECT_EQ(field(3), "c");
  inbuf_close(in);
}

}  // namespace
