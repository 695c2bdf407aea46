// The command-line option scanner: options one letter at a time, long options whole, operands moved behind them.
#include "main/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int optind_ = 0;
char *optarg_ = nullptr;
int opterr_ = 1;

static char *letter_pos = nullptr;
static bool require_order = false;
static int skipped_first = 1;
static int skipped_end = 1;

// a word is an operand when it does not start with '-' or is exactly "-"
static bool is_operand(const char *word) { return word[0] != '-' || word[1] == '\0'; }

bool is_assignment_word(const char *word) {
  const char *p = word;
  if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '_')) return false;
  while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_')
    p++;
  return *p == '=';
}

// swap the operand block [skipped_first, skipped_end) with the option block
// [skipped_end, optind_), each keeping its order
static void exchange(char **argv) {
  std::vector<char *> operands(argv + skipped_first, argv + skipped_end);
  int option_words = optind_ - skipped_end;
  memmove(argv + skipped_first, argv + skipped_end, sizeof(char *) * static_cast<size_t>(option_words));
  for (size_t i = 0; i < operands.size(); i++) argv[skipped_first + option_words + static_cast<int>(i)] = operands[i];
  skipped_first += option_words;
  skipped_end = optind_;
}

int scan_option(int argc, char **argv, const char *options) {
  optarg_ = nullptr;
  if (optind_ == 0) {
    optind_ = skipped_first = skipped_end = 1;
    letter_pos = nullptr;
    require_order = getenv("_POSIX_OPTION_ORDER") != nullptr;
  }
  if (letter_pos == nullptr || *letter_pos == '\0') {
    if (!require_order) {
      if (skipped_first != skipped_end && skipped_end != optind_)
        exchange(argv);
      else if (skipped_end != optind_)
        skipped_first = optind_;
      while (optind_ < argc && is_operand(argv[optind_])) optind_++;
      skipped_end = optind_;
    }
    if (optind_ < argc && strcmp(argv[optind_], "--") == 0) {
      optind_++;
      if (skipped_first != skipped_end && skipped_end != optind_)
        exchange(argv);
      else if (skipped_first == skipped_end)
        skipped_first = optind_;
      skipped_end = optind_ = argc;
    }
    if (optind_ >= argc) {
      if (skipped_first != skipped_end) optind_ = skipped_first;
      return -1;
    }
    if (is_operand(argv[optind_])) return -1;
    if (argv[optind_][1] == '-') {  // "--word": one long option, never letters
      optarg_ = argv[optind_++] + 2;
      return LONG_OPTION;
    }
    letter_pos = argv[optind_] + 1;
  }
  int c = static_cast<unsigned char>(*letter_pos++);
  if (*letter_pos == '\0') optind_++;
  const char *spec = c == ':' || c == '=' ? nullptr : strchr(options, c);
  if (spec == nullptr || c == '\0') {
    if (opterr_) {
      if (c >= 32 && c <= 126)
        fprintf(stderr, "%s: unrecognized option `-%c'\n", argv[0], c);
      else
        fprintf(stderr, "%s: unrecognized option, character code 0%o\n", argv[0], c);
    }
    return '?';
  }
  if (spec[1] == '=') {
    // an argument only when it is an assignment: the rest of the word, or else the next word
    if (*letter_pos != '\0') {
      if (is_assignment_word(letter_pos)) {
        optarg_ = letter_pos;
        optind_++;
        letter_pos = nullptr;
      }
    } else if (optind_ < argc && is_assignment_word(argv[optind_])) {
      optarg_ = argv[optind_++];
      letter_pos = nullptr;
    }
  } else if (spec[1] == ':') {
    if (*letter_pos != '\0') {
      optarg_ = letter_pos;
      optind_++;
    } else if (optind_ >= argc) {
      if (opterr_) fprintf(stderr, "%s: no argument for `-%c' option\n", argv[0], c);
      letter_pos = nullptr;
      return '?';
    } else {
      optarg_ = argv[optind_++];
    }
    letter_pos = nullptr;
  }
  return c;
}
