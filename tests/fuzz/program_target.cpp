// Fuzz target: the bytes are a program, run on a small fixed input; "#!awk" or "#!posix" at the start picks the dialect.
#include <cstring>

#include "harness.h"

static const char input_text[] =
    "alpha beta gamma\n"
    "1 2.5 -3e2 0x1A\n"
    "a:b:c,d,e\tf\n"
    "\n"
    "  padded   line  \n"
    "last";

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz_setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
  if (size > 8192) return 0;
  fuzz_begin_case();
  fuzz_write_file("prog", data, size);
  fuzz_write_file("data", input_text, sizeof input_text - 1);
  bool strict = size >= 5 && memcmp(data, "#!awk", 5) == 0;
  bool posix = size >= 7 && memcmp(data, "#!posix", 7) == 0;
  const char *argv[] = {strict ? "awk" : "yawk", posix ? "--posix" : "-f", posix ? "-f" : "prog",
                        posix ? "prog" : "data", posix ? "data" : "n=7", "data", nullptr};
  fuzz_run_yawk(argv);
  return 0;
}
