// Fuzz target: the bytes are input data; the first byte picks one of a fixed set of programs, its top bit the POSIX dialect.
#include <cstring>

#include "harness.h"

static const char *const programs[] = {
    // default splitting, fields rebuilt
    "{ print NF, $1, $NF; $2 = \"x\"; print; $(NF + 2) = \"y\"; print NF, $0 }",
    // a one-character FS, and OFS
    "BEGIN { FS = \",\"; OFS = \";\" } { $1 = $1; print; print NF, $2 }",
    // a regular-expression FS
    "BEGIN { FS = \"[ :]+|-+\" } { for (i = 1; i <= NF; i++) s = s \"|\" $i; print s; s = \"\" }",
    // paragraph mode, and paragraph mode with an FS of its own
    "BEGIN { RS = \"\" } { print NR \": \" $1 \"/\" $NF, NF } END { print NR }",
    "BEGIN { RS = \"\"; FS = \":\" } { for (i = NF; i > 0; i--) printf \"%s.\", $i; print \"\" }",
    // a one-character RS, and a longer one
    "BEGIN { RS = \";\" } { print NR, $0 }",
    "BEGIN { RS = \"\\r?\\n\\n+\" } { print NR \"[\" $0 \"]\" }",
    // dynamic regular expressions taken from the data
    "{ if ($0 ~ $1) n++; print match($0, $2), RSTART, RLENGTH; s = $0; print gsub($3, \"<&>\", s), s; print sub($1, \"\\\\&\"), $0 } END { print n + 0 }",
    "{ n = split($0, parts, $1); for (i = 1; i <= n; i++) printf \"[%s]\", parts[i]; print \"\" }",
    // printf with a format from the data, and fixed formats over data values
    "{ printf $0 \"\\n\", $1, $2, $3, $4, $5; s = sprintf($1, $2, $3); print length(s) }",
    "{ printf \"%d|%5.2f|%x|%o|%c|%s|%e|%g|%-8.3s|%+i\\n\", $1, $2, $3, $4, $5, $6, $7, $8, $9, $10 }",
    // numbers, comparisons and conversions of field strings
    "{ print $1 + $2, $1 < $2, $1 == $2, $1 \"\" < $2 \"\", int($3), -$4, $5 % 7, $6 ^ 2; CONVFMT = \"%.2g\"; x = $1 * 1.5; print (x \"\") }",
    // string functions over the data
    "{ print length($0), substr($0, $1, $2), index($0, $3), toupper($4), tolower($5); a[$1] = a[$1] $2 } END { for (k in a) print k, a[k] }",
    // getline forms over the same file
    "NR == 1 { while ((getline line < FILENAME) > 0) c++; close(FILENAME); print c } { if ((getline) > 0) print \"next:\", $0; getline v; print v }",
    // empty FS: one field per character
    "BEGIN { FS = \"\" } { print NF, $1, $NF }",
    // IGNORECASE with data as pattern
    "BEGIN { IGNORECASE = 1 } $0 ~ $2 { print NR; gsub(/[a-z]+/, \"(&)\"); print }",
};

constexpr unsigned program_count = sizeof programs / sizeof programs[0];

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz_setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const char *program = programs[(data[0] & 0x7f) % program_count];
  bool posix = data[0] & 0x80;
  fuzz_begin_case();
  fuzz_write_file("prog", program, strlen(program));
  fuzz_write_file("data", data + 1, size - 1);
  const char *argv[] = {"yawk", posix ? "--posix" : "-f", posix ? "-f" : "prog", posix ? "prog" : "data",
                        posix ? "data" : nullptr, nullptr};
  fuzz_run_yawk(argv);
  return 0;
}
