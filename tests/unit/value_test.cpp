// Unit tests of the value life cycle and the number/string conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "main/dialect.h"
#include "main/globals.h"
#include "value/node.h"
#include "value/record.h"
#include "value/value.h"
#include "value/text.h"

namespace {

struct ValueTest : ::testing::Test {
  node ofmt_holder{};
  void SetUp() override {
    if (null_string_node == nullptr) init_null_string_node();
    rules = default_dialect;
    ofmt_holder.kind = N_variable;
    ofmt_holder.held_value = nullptr;
    OFMT_var = &ofmt_holder;
  }
  void TearDown() override {
    OFMT_var = nullptr;
    rules = default_dialect;
  }
  void set_ofmt(const char *text) { ofmt_holder.held_value = new_string(text, strlen(text)); }
  std::string text_of(double x) {
    node *n = new_number(x);
    force_string(n);
    std::string s(n->string, n->string_length);
    drop_ref(n);
    return s;
  }
  std::string decode(const char *body) {
    node *n = new_string(body, DECODE_CONSTANT);
    std::string s(n->string, n->string_length);
    drop_ref(n);
    return s;
  }
};

TEST_F(ValueTest, SharedTextsAreCountedNotCopied) {
  node *v = new_string("shared", 6);
  node *holders[10];
  for (auto &h : holders) {
    h = dupnode(v);
    EXPECT_NE(h, v);  // each holder has a value of its own ...
    EXPECT_EQ(h->string, v->string);  // ... sharing the one text
  }
  EXPECT_EQ(header_of(v->string)->refs, 11u);
  for (auto &h : holders) {
    drop_ref(h);
  }
  EXPECT_EQ(header_of(v->string)->refs, 1u);
  EXPECT_FALSE(text_shared(v->string));
  EXPECT_STREQ(v->string, "shared");
  drop_ref(v);
}

TEST_F(ValueTest, StickyTextIsNeverReleased) {
  node *v = new_string("x", 1);
  header_of(v->string)->refs = TEXT_STICKY;
  for (int i = 0; i < 3; i++) drop_ref(dupnode(v));
  EXPECT_EQ(header_of(v->string)->refs, TEXT_STICKY);
  EXPECT_STREQ(v->string, "x");
}

TEST_F(ValueTest, TextPointedAtIsCopiedNotShared) {
  // a value that only points at its text (the record in the input buffer)
  char record[] = "in place";
  node r{};
  r.kind = N_value;
  r.string = record;
  r.string_length = 8;
  r.flags = F_STRING | F_PERMANENT | F_STRNUM;
  node *kept = dupnode(&r);
  EXPECT_NE(kept->string, record);
  record[0] = 'X';
  EXPECT_STREQ(kept->string, "in place");
  EXPECT_FALSE(text_shared(kept->string));
  drop_ref(kept);
}

TEST_F(ValueTest, TemporariesAreTakenOverOrReleased) {
  operand t = temp_string("abc", 3);
  node *made = t.get();
  EXPECT_TRUE(t.owned());
  operand moved = std::move(t);  // a temporary is handed on, not copied
  EXPECT_EQ(moved.get(), made);
  EXPECT_EQ(t.get(), nullptr);  // the operand holds nothing now
  node *taken = moved.release();
  EXPECT_EQ(taken, made);
  { operand back{handed{taken}}; }  // released when it goes

  // a value held elsewhere: nothing happens when the operand goes; hold
  // and secure make it the operand's own
  node *kept = new_string("abc", 3);
  { operand borrowed(kept); EXPECT_FALSE(borrowed.owned()); }
  EXPECT_STREQ(kept->string, "abc");
  operand held(kept);
  held.hold();
  EXPECT_TRUE(held.owned());
  EXPECT_NE(held.get(), kept);
  EXPECT_EQ(held->string, kept->string);
  operand secured(kept);
  secured.secure();
  EXPECT_TRUE(secured.owned());
  EXPECT_NE(secured->string, kept->string);  // a text of its own
  EXPECT_STREQ(secured->string, "abc");
  held = operand();
  secured = operand();
  EXPECT_FALSE(text_shared(kept->string));  // both let go of what they had
  drop_ref(kept);
  operand n = temp_number(4);  // released when it goes
}

TEST_F(ValueTest, NullStringAndNumbersAreCopiedByDupnode) {
  node *c = dupnode(null_string_node);
  EXPECT_NE(c, null_string_node);
  EXPECT_NE(c->string, null_string_node->string);
  EXPECT_EQ(c->string_length, 0u);
  EXPECT_FALSE(c->flags & F_PERMANENT);
  node *n = new_number(7);
  node *m = dupnode(n);
  EXPECT_NE(m, n);
  EXPECT_EQ(m->number, 7);
  drop_ref(null_string_node);  // the permanent node survives any release
  EXPECT_STREQ(null_string_node->string, "");
}

TEST_F(ValueTest, NumberToString) {
  struct {
    double x;
    const char *text;
  } cases[] = {{3, "3"},          {-7, "-7"},         {100000, "100000"}, {2147483647, "2147483647"},
               {0.5, "0.5"},      {123456.7, "123457"}, {2147483648.0, "2.14748e+09"},
               {-2147483648.0, "-2147483648"}, {1e100, "1e+100"}, {0, "0"}, {9, "9"}};
  for (auto &c : cases) EXPECT_EQ(text_of(c.x), c.text) << c.x;
}

// whole numbers in the 32-bit range take a path of their own: it must write
// exactly what the C library's %.11g writes, negative zero included
TEST_F(ValueTest, WholeNumbersMatchTheLibraryText) {
  double cases[] = {-0.0, 10, -10, 99, 1000000000, -1000000000, 2147483647, -2147483647,
                    -2147483648.0, 4294967, 65536, -65535};
  char ours[64], theirs[64];
  for (double x : cases) {
    number_to_text(x, ours, sizeof ours);
    snprintf(theirs, sizeof theirs, "%.11g", x);
    EXPECT_STREQ(ours, theirs) << x;
  }
  for (int64_t x = -2147483648LL; x <= 2147483647LL; x += 99991) {
    number_to_text(static_cast<double>(x), ours, sizeof ours);
    snprintf(theirs, sizeof theirs, "%.11g", static_cast<double>(x));
    ASSERT_STREQ(ours, theirs) << x;
  }
}

TEST_F(ValueTest, OfmtIsUsedForEveryNumberWhenNotDefault) {
  set_ofmt("%.2f");
  EXPECT_EQ(text_of(3), "3.00");
  EXPECT_EQ(text_of(0.125), "0.12");
  // a conversion that takes no number stands for itself; only one number is read
  set_ofmt("%s|%d|%d");
  EXPECT_EQ(text_of(1), "%s|1|%d");
  set_ofmt("%d items");
  EXPECT_EQ(text_of(42.9), "42 items");
  // a number stored in OFMT is converted under the default format, not by itself
  ofmt_holder.held_value = new_number(5.5);
  EXPECT_EQ(text_of(2.5), "5.5");
  // very long results are not cut
  set_ofmt("%.300f");
  EXPECT_EQ(text_of(1).size(), 302u);
}

TEST_F(ValueTest, StringToNumber) {
  struct {
    const char *s;
    double x;
  } cases[] = {{" 12abc", 12}, {"abc", 0}, {"1e3", 1000}, {"\t-3.5x", -3.5}, {"+4", 4},
               {".5", 0.5},    {"1e", 1},  {"1e+", 1},   {"\n5", 0},       {"", 0},
               {"-", 0},       {"0x10", 0}, {"007", 7}};
  for (auto &c : cases) EXPECT_EQ(string_to_number(c.s, strlen(c.s)), c.x) << c.s;
  // the length bounds the text: no terminator is needed
  EXPECT_EQ(string_to_number("123456", 3), 123);
}

// numerals with few digits take a shortcut: it must give strtod's double, bit for bit
TEST_F(ValueTest, DecimalTextGivesTheLibraryNumber) {
  std::mt19937_64 rng(17);
  for (int i = 0; i < 200000; i++) {
    std::string t;
    if (rng() % 3 == 0) t += rng() % 2 ? "-" : "+";
    size_t digits = 1 + rng() % 20, point = rng() % (digits + 2);
    for (size_t d = 0; d < digits; d++) {
      if (d == point) t += '.';
      t += static_cast<char>('0' + (d == 0 && rng() % 4 == 0 ? 0 : rng() % 10));
    }
    if (rng() % 3 == 0) {
      t.push_back('e');
      t.append(std::to_string(static_cast<int>(rng() % 70) - 35));
    }
    double ours = string_to_number(t.data(), t.size());
    double theirs = strtod(t.c_str(), nullptr);
    ASSERT_EQ(memcmp(&ours, &theirs, sizeof ours), 0) << t;
  }
}

TEST_F(ValueTest, NumericStrings) {
  const char *numeric[] = {"12", "-3.5", "007", ".", "-.", "5.", "0"};
  const char *not_numeric[] = {"+1", " 1", "1e3", "1.2.3", "-", "", "1 ", "--1", "abc"};
  for (auto s : numeric) EXPECT_TRUE(is_numeric_string(s)) << s;
  for (auto s : not_numeric) EXPECT_FALSE(is_numeric_string(s)) << s;
}

TEST_F(ValueTest, StringConstantEscapes) {
  struct {
    const char *body;
    const char *text;
    size_t len;
  } cases[] = {{"\\101\"", "A", 1},         {"\\1011\"", "A1", 2},      {"\\x41\"", "A", 1},
               {"\\x4a4B\"", "K", 1},       {"\\x\"", "\0", 1},          {"\\q\"", "\\q", 2},
               {"a\\\"b\"", "a\"b", 3},     {"\\\\\"", "\\", 1},         {"\\'\"", "'", 1},
               {"\\a\\v\\b\\f\"", "\a\v\b\f", 4}, {"\\n\\r\\t\"", "\n\r\t", 3}, {"\\0z\"", "\0z", 2},
               {"tail\" ignored\"", "tail", 4}};
  for (auto &c : cases) EXPECT_EQ(decode(c.body), std::string(c.text, c.len)) << c.body;
  rules = strict_dialect;
  EXPECT_EQ(decode("\\x41\""), "\\x41");
  EXPECT_EQ(decode("\\a\\v\""), "\\a\\v");
  EXPECT_EQ(decode("\\101\\t\""), "A\t");
}

TEST_F(ValueTest, CellsTakeStoresInPlace) {
  node *v = new_string("10", 2);
  node *a = dupnode(v);
  node *cell = new_cell();
  EXPECT_TRUE(cell->flags & F_UNINIT);
  put_value(cell, operand(v));  // a value held elsewhere: its text is shared
  EXPECT_EQ(cell->string, v->string);
  EXPECT_EQ(header_of(v->string)->refs, 3u);
  store_number(cell, 5);  // the cell drops its share, the others keep theirs
  EXPECT_EQ(cell->number, 5);
  EXPECT_EQ(cell->flags, F_OWNED | F_NUMBER | F_NUMVAL);
  EXPECT_STREQ(a->string, "10");
  EXPECT_EQ(header_of(v->string)->refs, 2u);
  // a temporary's text moves in; the cell stays where it is
  operand t = temp_string("xyz", 3);
  char *text = t->string;
  put_value(cell, std::move(t));
  EXPECT_EQ(cell->string, text);
  EXPECT_FALSE(text_shared(text));
  put_value(cell, operand(cell));  // itself: nothing changes
  EXPECT_STREQ(cell->string, "xyz");
  // the permanent empty value is copied, never changed
  put_value(cell, operand());
  EXPECT_TRUE(cell->flags & F_UNINIT);
  EXPECT_EQ(null_string_node->number, 0);
  drop_ref(cell);
  drop_ref(a);
  drop_ref(v);
}

TEST_F(ValueTest, ValueRecordsShareTakeOverAndDropTheirText) {
  value v = string_value("held", 4);
  char *t = v.string;
  {
    value copy = v;  // a copy shares the text
    EXPECT_EQ(copy.string, t);
    EXPECT_EQ(header_of(t)->refs, 2u);
    value moved = std::move(copy);  // a move takes the share over
    EXPECT_EQ(moved.string, t);
    EXPECT_EQ(header_of(t)->refs, 2u);
    value other = string_value("x", 1);
    other = v;  // the old text goes, the new one is shared
    EXPECT_EQ(header_of(t)->refs, 3u);
    other = other;  // assigning a value to itself changes nothing
    EXPECT_EQ(header_of(t)->refs, 3u);
    other = number_value(1);
    EXPECT_EQ(header_of(t)->refs, 2u);
  }
  EXPECT_EQ(header_of(t)->refs, 1u);  // leaving the scope dropped both holders' shares
  EXPECT_STREQ(v.string, "held");
  // a new value is the uninitialized one: 0 and ""
  value u;
  EXPECT_EQ(u.flags, F_NUMBER | F_STRING | F_UNINIT);
  EXPECT_EQ(number_of(u), 0);
  EXPECT_STREQ(string_of(u).string, "");
}

TEST_F(ValueTest, NodesAndRecordsConvertTheSameWay) {
  // the bridge: a record made from a node shares its text; a text the node
  // only points at is copied; a temporary node made from a record takes its text
  node *n = new_string(" 42.5z", 6);
  value v = value_of(*n);
  EXPECT_EQ(v.string, n->string);
  EXPECT_TRUE(same_value(n, v));
  EXPECT_FALSE(number_current(n));
  // a conversion by one holder is seen by the other through the text
  EXPECT_EQ(number_of(v), 42.5);
  EXPECT_TRUE(number_current(n));
  EXPECT_EQ(n->number, 42.5);
  char record[] = "7";
  node r{};
  r.kind = N_value;
  r.string = record;
  r.string_length = 1;
  r.flags = F_STRING | F_STRNUM;
  value from_record = value_of(r);
  EXPECT_NE(from_record.string, record);
  EXPECT_FALSE(same_value(&r, from_record));
  operand back = temp_node(std::move(v));
  EXPECT_TRUE(back.owned());
  EXPECT_EQ(header_of(n->string)->refs, 2u);
  back = operand();
  EXPECT_EQ(header_of(n->string)->refs, 1u);
  drop_ref(n);
  // numbers convert to the same text in both forms, under every OFMT
  for (const char *fmt : {"%.6g", "%.2f"}) {
    set_ofmt(fmt);
    for (double x : {3.0, -0.0, 0.125, 2147483648.0, 1e100}) {
      value w = number_value(x);
      string_of(w);
      EXPECT_EQ(std::string(w.string, w.string_length), text_of(x)) << fmt << " " << x;
      EXPECT_EQ(w.flags & (F_NUMBER | F_STRING), F_NUMBER | F_STRING);
    }
  }
}

TEST_F(ValueTest, ANodesValuePartHoldsARecordsFields) {
  // a record's fields put into a node's value part are the same value there,
  // and what a conversion caches in the node is read through that part
  value r = string_value(" 3.5x", 5);
  node *n = newnode(N_value);
  n->v = r;
  n->flags = static_cast<uint8_t>(r.flags | F_OWNED);
  text_share(n->string);
  EXPECT_TRUE(same_value(n, r));
  EXPECT_EQ(n->string_length, 5u);
  const value_fields &part = n->v;
  EXPECT_EQ(number_of(n), 3.5);
  EXPECT_EQ(part.number, 3.5);
  EXPECT_TRUE(part.flags & F_NUMBER);
  drop_ref(n);
  EXPECT_STREQ(r.string, " 3.5x");
  // a number made text in either form: the same fields
  node *m = new_number(0.125);
  value w = number_value(0.125);
  force_string(m);
  string_of(w);
  const value_fields &mp = m->v;
  EXPECT_EQ(std::string(mp.string, mp.string_length), std::string(w.string, w.string_length));
  EXPECT_EQ(mp.flags & ~F_OWNED, w.flags);
  EXPECT_EQ(mp.conv_stamp, w.conv_stamp);
  drop_ref(m);
}

TEST_F(ValueTest, RecordsRemakeTheirTextWhenTheFormatChanges) {
  // where the dialect has CONVFMT follow its changes, a record's cached text
  // is made again after a change, integral values aside
  node convfmt_holder{};
  convfmt_holder.kind = N_variable;
  convfmt_holder.held_value = new_string("%.2g", 4);
  CONVFMT_var = &convfmt_holder;
  rules = posix_dialect;
  value x = number_value(3.14159), whole = number_value(12);
  EXPECT_STREQ(string_of(x).string, "3.1");
  EXPECT_STREQ(string_of(whole).string, "12");
  value shared = x;
  put_value(convfmt_holder.held_value, temp_string("%.4g", 4));
  EXPECT_STREQ(string_of(x).string, "3.142");
  EXPECT_STREQ(shared.string, "3.1");  // a sharer keeps the text it had
  EXPECT_STREQ(string_of(whole).string, "12");
  CONVFMT_var = nullptr;
  drop_ref(convfmt_holder.held_value);
}

}  // namespace
