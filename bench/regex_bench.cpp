// Search throughput of the regex engine over generated log-like lines, one search per line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "regex/regex.h"

namespace {

// About 4 MB of lines such as
// "2024-01-03 14:07:21 INFO worker-12 request id=48213 took 17ms path=/api/items/931 user=carol"
const std::vector<std::string> &lines() {
  // Built on the first call and shared by every benchmark after that; the fixed seed keeps the
  // text the same from run to run of one build.
  static std::vector<std::string> all = [] {
    std::mt19937 rng(12345);
    const char *levels[] = {"INFO", "INFO", "INFO", "DEBUG", "WARN", "ERROR"};
    const char *words[] = {"request", "response", "cache", "lookup", "session", "commit",
                           "retry",   "timeout",  "queue", "flush",  "connect", "close"};
    const char *users[] = {"alice", "bob", "carol", "dave", "erin", "frank", "grace"};
    std::vector<std::string> out;
    size_t bytes = 0;
    char buf[256];
    while (bytes < (4u << 20)) {
      auto pick = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
      int n = snprintf(buf, sizeof buf,
                       "2024-01-%02u %02u:%02u:%02u %s worker-%u %s id=%u took %ums path=/api/%s/%u user=%s",
                       1 + pick(28), pick(24), pick(60), pick(60), levels[pick(6)], pick(32),
                       words[pick(12)], pick(100000), pick(500), words[pick(12)], pick(1000),
                       users[pick(7)]);
      // The longest line these formats and ranges can give is about 100 bytes, so n is the full
      // length and buf never truncates.
      std::string line(buf, static_cast<size_t>(n));
      // About one line in 50 gets the text that foo12[0-9]bar finds, and one in 40 the mixed-case
      // "Error: " that the level ERROR cannot supply.
      if (pick(50) == 0) line += " note=foo12" + std::to_string(pick(10)) + "bar";
      if (pick(40) == 0) line += " Error: disk full";
      bytes += line.size() + 1;
      out.push_back(std::move(line));
    }
    return out;
  }();
  return all;
}

// Exits with the message when the pattern is rejected, so callers need no null check.
rx_pattern *compile(const char *pattern, bool fold) {
  const char *err = nullptr;
  rx_pattern *p = rx_make(pattern, strlen(pattern), fold, &err);
  if (p == nullptr) {
    fprintf(stderr, "%s: /%s/\n", err, pattern);
    exit(1);
  }
  return p;
}

void search_lines(benchmark::State &state, const char *pattern, bool fold) {
  rx_pattern *p = compile(pattern, fold);
  // Fetched before the timed loop, so that generating the text is not measured.
  const auto &all = lines();
  size_t bytes = 0;
  for (const auto &line : all) bytes += line.size() + 1;
  long matches = 0;
  for (auto _ : state) {
    // Reset on each pass: the counter then reports the matching lines of one pass, whatever the
    // iteration count.
    matches = 0;
    for (const auto &line : all)
      matches += rx_search(p, line.data(), line.size(), 0, line.size(), nullptr) >= 0;
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["matching_lines"] = static_cast<double>(matches);
}

void BM_literal_word(benchmark::State &s) { search_lines(s, "timeout", false); }
void BM_literal_word_folded(benchmark::State &s) { search_lines(s, "TIMEOUT", true); }
void BM_literal_led(benchmark::State &s) { search_lines(s, "foo12[0-9]bar", false); }
void BM_set_led(benchmark::State &s) { search_lines(s, "[Ee]rror: [a-z]+", false); }
// Days run from 01 to 28, so about 5 lines in 28 match.
void BM_anchored(benchmark::State &s) { search_lines(s, "^2024-01-0[1-5] ", false); }
// The digit loop can also take the final 9 and must leave it for the literal: in "499ms" it keeps
// "49". One time in ten ends in 9.
void BM_unanchored_loop(benchmark::State &s) { search_lines(s, "took [0-9]*9ms", false); }

}  // namespace

BENCHMARK(BM_literal_word);
BENCHMARK(BM_literal_word_folded);
BENCHMARK(BM_literal_led);
BENCHMARK(BM_set_led);
BENCHMARK(BM_anchored);
BENCHMARK(BM_unanchored_loop);
BENCHMARK_MAIN();
