// Unit tests of the array table: bucket numbers, and the index against a walk of the chains.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "array/array.h"
#include "array/table.h"
#include "interp/interp.h"
#include "main/dialect.h"
#include "main/globals.h"
#include "value/node.h"
#include "value/value.h"

namespace {

struct ArrayTest : ::testing::Test {
  node array{};
  void SetUp() override {
    if (null_string_node == nullptr) init_null_string_node();
    init_special_vars();
    array.kind = N_variable;
    array.held_value = null_string_node;
    array.array_table = nullptr;
  }
  // tables live as long as the process, as a program's arrays do
  void TearDown() override { kept_tables->push_back(array.array_table); }
  static inline auto *kept_tables = new std::vector<assoc_table *>;  // never destroyed
  static operand text(const std::string &s) { return temp_string(s.data(), s.size()); }
  static operand number(double x) {
    operand v = temp_number(x);
    force_string(v.get());
    return v;
  }
  static void drop(node *n) {
    drop_ref(n);
  }
};

TEST_F(ArrayTest, SubscriptBuckets) {
  struct {
    const char *text;
    unsigned bucket;
  } cases[] = {{"", 0}, {"1", 44}, {"2", 76}, {"10", 100}, {"a", 56}, {"abc", 12}, {"b", 88}, {"0", 12}};
  for (auto &c : cases) {
    EXPECT_EQ(subscript_hash(text(c.text).get()), c.bucket) << c.text;
  }
  // bytes above 127 count as negative, and a negative accumulator shifts in ones
  struct {
    std::string text;
    unsigned bucket;
  } wide[] = {{"\xff\xff", 70}, {std::string(40, 'z'), 72}, {"\x80", 7}};
  for (auto &c : wide) {
    EXPECT_EQ(subscript_hash(text(c.text).get()), c.bucket);
  }
}

// A mix of subscripts whose identities differ in every way the comparison allows.
static operand random_subscript(std::mt19937 &rng) {
  static const std::string strings[] = {"",  "1", "01", "1.0", " 1", "abc", "0",   "-0",
                                        ".", "1e3", "x", "sy",  "tw", "a",   "0.3", std::string("a\0b", 3),
                                        "-", "10"};
  static const double numbers[] = {0, 1, -0.0, 0.3, 0.1 + 0.2, 10, 1e3, 2.5, -1, HUGE_VAL, NAN};
  switch (rng() % 5) {
    case 0: {
      const std::string &s = strings[rng() % (sizeof strings / sizeof *strings)];
      return temp_string(s.data(), s.size());
    }
    case 1: return ArrayTest::number(numbers[rng() % (sizeof numbers / sizeof *numbers)]);
    case 2: {
      std::string s = "long-common-prefix-" + std::to_string(rng() % 20);
      return temp_string(s.data(), s.size());
    }
    case 3: {  // a string once used as a number ("abc" + 0): numeric, whatever its text
      const std::string &s = strings[rng() % (sizeof strings / sizeof *strings)];
      operand n = temp_string(s.data(), s.size());
      to_number(n.get());
      return n;
    }
    default: return ArrayTest::number(static_cast<double>(rng() % 300));
  }
}

TEST_F(ArrayTest, IndexFindsWhatAChainWalkFinds) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20000; round++) {
    operand s = random_subscript(rng);
    if (array.array_table != nullptr && rng() % 8 == 0) {
      // a stored subscript itself, as a variable holding it would give it back
      assoc_scan_state *scan = assoc_scan(&array);
      for (unsigned steps = rng() % 16; scan && steps > 0; steps--) scan = assoc_scan_next(scan);
      if (scan != nullptr) {
        s = current_subscript(scan);
        assoc_scan_end(scan);
      }
    }
    int op = static_cast<int>(rng() % 10);
    assoc_table *t = array.array_table;
    if (t != nullptr) {
      unsigned b = subscript_hash(s.get());
      element *walk = chain_walk_find(t, s.get(), b);
      element *found = table_find(t, s.get(), b, text_hash_of(s->string, s->string_length));
      ASSERT_EQ(found, walk) << "round " << round << " subscript " << std::string(s->string, s->string_length);
      if (op < 3 && found != nullptr) {
        table_remove(t, found);
        continue;
      }
    }
    if (op < 8) {
      node *cell = assoc_lookup(&array, s.get());
      if (cell->flags & F_UNINIT) store_number(cell, round);
    }
  }
  size_t visited = 0;
  for (assoc_scan_state *scan = assoc_scan(&array); scan; scan = assoc_scan_next(scan)) visited++;
  EXPECT_EQ(visited, array.array_table->count);
  array_clear(&array);
  EXPECT_EQ(assoc_scan(&array), nullptr);
}

// The lookup that works out the hash and bucket itself finds what a chain
// walk finds, also for digits whose value carries a number they do not tell,
// digits beyond the 32-bit range and negative ones, through growth and
// deletion, where subscripts are numbers and where they are strings.
TEST_F(ArrayTest, LookupByValueFindsWhatAChainWalkFinds) {
  auto odd_number = [](const char *digits, double x) {
    operand n = temp_string(digits, strlen(digits));
    n->number = x;  // e.g. 12.5 converted with CONVFMT "%d"
    n->flags |= F_NUMBER;
    return n;
  };
  for (const dialect_rules &d : {default_dialect, posix_dialect}) {
    rules = d;
    node arr{};
    arr.kind = N_variable;
    arr.held_value = null_string_node;
    std::mt19937 rng(17);
    for (int round = 0; round < 20000; round++) {
      operand s;
      switch (rng() % 4) {
        case 0: s = random_subscript(rng); break;
        case 1: {
          static const char *digits[] = {"12", "0", "-5", "2147483647", "-2147483648", "2147483648", "99999999999"};
          const char *t = digits[rng() % 7];
          s = rng() % 2 ? odd_number(t, std::strtod(t, nullptr) + 0.5) : text(t);
          break;
        }
        case 2: s = odd_number("12", rng() % 2 ? 12 : -0.0); break;
        default: {
          char key[16];
          snprintf(key, sizeof key, "k%u", static_cast<unsigned>(rng() % 500));
          s = text(key);
          break;
        }
      }
      assoc_table *t = arr.array_table;
      if (t != nullptr) {
        element *walk = chain_walk_find(t, s.get(), subscript_hash(s.get()));
        ASSERT_EQ(table_find_value(t, s.get()), walk) << "round " << round << " subscript " << s->string;
        if (rng() % 4 == 0 && walk != nullptr) {
          table_remove(t, walk);
          continue;
        }
      }
      node *cell = assoc_lookup(&arr, s.get());
      if (cell->flags & F_UNINIT) store_number(cell, round);
    }
    kept_tables->push_back(arr.array_table);
  }
  rules = default_dialect;
}

// Dense whole numbers crowd the index's runs: deleting from the middle of a run
// must leave every remaining element findable, and none found twice.
TEST_F(ArrayTest, DenseNumbersSurviveDeletionFromCrowdedRuns) {
  std::mt19937 rng(9);
  std::vector<char> present(20000, 0);
  for (int round = 0; round < 60000; round++) {
    int k = static_cast<int>(rng() % 20000) - 2000;
    operand s = rng() % 3 ? number(k) : text(std::to_string(k));
    if (rng() % 3 == 0) {
      array_delete(&array, s.get());
      present[static_cast<size_t>(k + 2000)] = 0;
    } else {
      assoc_lookup(&array, s.get());
      present[static_cast<size_t>(k + 2000)] = 1;
    }
  }
  size_t expected = 0;
  for (int k = -2000; k < 18000; k++) {
    operand s = number(k);
    unsigned b = subscript_hash(s.get());
    element *found = table_find(array.array_table, s.get(), b, text_hash_of(s->string, s->string_length));
    ASSERT_EQ(found, chain_walk_find(array.array_table, s.get(), b)) << k;
    ASSERT_EQ(found != nullptr, present[static_cast<size_t>(k + 2000)] != 0) << k;
    expected += present[static_cast<size_t>(k + 2000)];
  }
  EXPECT_EQ(array_length(&array), expected);
}

TEST_F(ArrayTest, EqualNumbersWithEqualTextAreDistinctOnlyWhenTheyDiffer) {
  operand sum = number(0.1 + 0.2), lit = number(0.3);
  ASSERT_EQ(std::string(sum->string), std::string(lit->string));
  node *a = assoc_lookup(&array, sum.get());
  node *b = assoc_lookup(&array, lit.get());
  EXPECT_NE(a, b);
  // a numeric string compares numerically: the newest equal number wins
  EXPECT_EQ(assoc_lookup(&array, text("0.3").get()), b);
  node *word = new_string("0.3x", 4);
  word->flags |= F_NUMBER;  // a string once used as a number, with its number 0.3
  word->number = 0.3;
  node *c = assoc_lookup(&array, word);
  EXPECT_NE(c, b);  // different text in its own bucket
  drop(word);
}

TEST_F(ArrayTest, ScansSurviveDeletionAndClearing) {
  for (const char *k : {"a", "sy", "tw", "b"}) assoc_lookup(&array, text(k).get());
  std::string order;
  for (assoc_scan_state *scan = assoc_scan(&array); scan; scan = assoc_scan_next(scan)) {
    operand k = current_subscript(scan);
    order += std::string(k->string, k->string_length) + " ";
    if (order == "tw ") array_delete(&array, new_string("sy", 2));  // the one visited next
  }
  EXPECT_EQ(order, "tw a b ");
  int n = 0;
  for (assoc_scan_state *scan = assoc_scan(&array); scan; scan = assoc_scan_next(scan)) {
    n++;
    array_clear(&array);
  }
  EXPECT_EQ(n, 1);
  EXPECT_EQ(array_length(&array), 0u);
  // an abandoned scan leaves nothing behind that a later deletion would touch
  assoc_lookup(&array, text("x").get());
  assoc_scan_end(assoc_scan(&array));
  array_clear(&array);
  EXPECT_EQ(array.array_table->scans, nullptr);
}

}  // namespace
