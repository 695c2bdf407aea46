// The dialects and the rules that tell them apart: one record per dialect, consulted wherever they differ.
#ifndef YAWK_MAIN_DIALECT_H
#define YAWK_MAIN_DIALECT_H

#include <cstdint>

// which "/dev/" names redirections and getline treat as special
enum class dev_names : uint8_t {
  none,      // every name is a plain file
  standard,  // /dev/stdin, /dev/stdout and /dev/stderr
  all,       // those and /dev/fd/N
};

// Every point where the dialects part.  The first group are the extensions,
// the second the points where POSIX results differ from the default ones.
struct dialect_rules {
  const char *name;
  // --- extensions
  bool ignorecase;         // IGNORECASE folds case in matches
  bool preset_ignorecase;  // IGNORECASE starts as 0 (else it is an ordinary, uninitialized name)
  bool awkpath;            // -f files are searched along AWKPATH
  bool hex_escape;         // "\x41" in strings and regexes
  bool bell_vtab_escape;   // "\a" and "\v"
  bool case_functions;     // tolower and toupper are built in
  bool dash_t_is_tab;      // -F t means a tab
  dev_names special_files;
  bool version_option;     // -V
  // --- POSIX results
  bool ere_regex;             // POSIX EREs, leftmost-longest, "." matching a newline
  bool real_pipes;            // command pipes run concurrently (else through temporary files)
  bool close_exit_status;     // close of a command gives its decoded status, -1 when not open
  bool command_getline_counts_nr;  // cmd | getline counts its records in NR
  bool strnums;               // input that looks numeric compares and tests as a number
  bool exact_integers;        // integral numbers convert to strings exactly (up to 2^53)
  bool convfmt;               // CONVFMT converts numbers to strings, OFMT only for print
  bool convfmt_follows_changes;  // a number's cached text is made again after CONVFMT changes (else kept)
  bool subscripts_are_strings;  // a subscript is its text (else numeric ones match by number)
  bool newline_in_blanks;     // the default FS splits at newlines too
  bool paragraph_newline_fs;  // with RS = "", a newline always separates fields
  bool empty_fs_match_splits; // a regex FS splits at an empty match (else at non-empty ones only)
  bool fs_anchors_at_record_start;  // "^" in a regex FS anchors at the start of the text split (else of each field)
  bool nf_rebuilds_record;    // assigning NF rebuilds $0
  bool record_split_by_current_fs;  // $0 = text splits with FS as it is now (else as at the last read)
  bool operand_escapes;       // operand assignments decode escapes; only name=... words assign
  bool record_kept_in_end;    // $0 and NF keep the last record in END
  bool filename_in_begin;     // FILENAME is "-" in BEGIN (else empty)
  bool unterminated_warning;  // a last record without its newline is warned about
  bool exact_substr;          // substr on exact positions m <= i < m + n
  bool rand_below_one;        // rand() never returns 1
  bool int_truncates;         // int() truncates toward zero (else rounds toward -inf)
  bool zero_divide_fatal;     // division and remainder by zero stop the run
  bool bare_exit_keeps_status;  // exit without an expression keeps the status set before (else sets 0)
  bool unary_plus_numeric;    // +x is a number
  bool in_below_matches;      // "in" binds looser than comparisons and matches: 1 < 2 in a is (1 < 2) in a
  bool signed_number_tokens;  // "-2" after a blank or comma is one number token: -2^2 is 4, "x -1" a concatenation
  bool g_default_precision;   // %g without a precision is %.6g
  bool zero_precision_string; // %.0s writes nothing (else the whole string)
  bool c_of_number_is_char;   // %c of a number is the character of that code
  bool wide_integer_format;   // %d and %i take 64 bits
  bool dynamic_regex_escapes; // a regex from a string decodes escapes as a literal does
  bool locale_characters;     // in a UTF-8 locale strings are sequences of characters, not bytes
};

constexpr dialect_rules default_dialect{
    .name = "default",
    .ignorecase = true,
    .preset_ignorecase = true,
    .awkpath = true,
    .hex_escape = true,
    .bell_vtab_escape = true,
    .case_functions = true,
    .dash_t_is_tab = false,
    .special_files = dev_names::all,
    .version_option = true,
    .ere_regex = false,
    .real_pipes = false,
    .close_exit_status = false,
    .command_getline_counts_nr = false,
    .strnums = false,
    .exact_integers = false,
    .convfmt = false,
    .convfmt_follows_changes = false,
    .subscripts_are_strings = false,
    .newline_in_blanks = false,
    .paragraph_newline_fs = false,
    .empty_fs_match_splits = true,
    .fs_anchors_at_record_start = false,
    .nf_rebuilds_record = false,
    .record_split_by_current_fs = false,
    .operand_escapes = false,
    .record_kept_in_end = false,
    .filename_in_begin = true,
    .unterminated_warning = true,
    .exact_substr = false,
    .rand_below_one = false,
    .int_truncates = false,
    .zero_divide_fatal = false,
    .bare_exit_keeps_status = false,
    .unary_plus_numeric = false,
    .in_below_matches = false,
    .signed_number_tokens = true,
    .g_default_precision = false,
    .zero_precision_string = false,
    .c_of_number_is_char = false,
    .wide_integer_format = false,
    .dynamic_regex_escapes = false,
    .locale_characters = false,
};

// invoked as awk: the extensions are off
constexpr dialect_rules strict_dialect = [] {
  dialect_rules r = default_dialect;
  r.name = "strict";
  r.ignorecase = false;
  r.awkpath = false;
  r.hex_escape = false;
  r.bell_vtab_escape = false;
  r.case_functions = false;
  r.dash_t_is_tab = true;
  r.special_files = dev_names::none;
  r.version_option = false;
  return r;
}();

// --posix: POSIX results; the extensions stay where no POSIX program can tell
constexpr dialect_rules posix_dialect{
    .name = "posix",
    .ignorecase = false,
    .preset_ignorecase = false,
    .awkpath = true,
    .hex_escape = true,
    .bell_vtab_escape = true,
    .case_functions = true,
    .dash_t_is_tab = false,
    .special_files = dev_names::all,
    .version_option = true,
    .ere_regex = true,
    .real_pipes = true,
    .close_exit_status = true,
    .command_getline_counts_nr = true,
    .strnums = true,
    .exact_integers = true,
    .convfmt = true,
    .convfmt_follows_changes = true,
    .subscripts_are_strings = true,
    .newline_in_blanks = true,
    .paragraph_newline_fs = true,
    .empty_fs_match_splits = false,
    .fs_anchors_at_record_start = true,
    .nf_rebuilds_record = true,
    .record_split_by_current_fs = true,
    .operand_escapes = true,
    .record_kept_in_end = true,
    .filename_in_begin = false,
    .unterminated_warning = false,
    .exact_substr = true,
    .rand_below_one = true,
    .int_truncates = true,
    .zero_divide_fatal = true,
    .bare_exit_keeps_status = true,
    .unary_plus_numeric = true,
    .in_below_matches = true,
    .signed_number_tokens = false,
    .g_default_precision = true,
    .zero_precision_string = true,
    .c_of_number_is_char = true,
    .wide_integer_format = true,
    .dynamic_regex_escapes = true,
    .locale_characters = true,
};

// --posix under the name awk: POSIX results, the extensions beyond POSIX off
constexpr dialect_rules posix_strict_dialect = [] {
  dialect_rules r = posix_dialect;
  r.awkpath = false;
  r.hex_escape = false;
  r.special_files = dev_names::standard;
  r.version_option = false;
  return r;
}();

// The rules of the running dialect; the default until start-up chooses.
extern dialect_rules rules;

// Choose the dialect: strict when invoked as awk, posix for --posix or POSIXLY_CORRECT.
void choose_dialect(bool awk_name, bool posix);

#endif
