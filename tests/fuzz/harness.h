// Running yawk on one fuzzed case: a child process confined to a scratch directory, commands replaced by a no-op.
#ifndef YAWK_TESTS_FUZZ_HARNESS_H
#define YAWK_TESTS_FUZZ_HARNESS_H

#include <cstddef>
#include <cstdint>

// Once per process: make the scratch directory (removed at exit), replace the
// command processor by one that runs nothing, share the coverage counters.
void fuzz_setup();

// Start a case: the scratch directory is emptied.
void fuzz_begin_case();

// Write a file into the scratch directory.
void fuzz_write_file(const char *name, const void *data, size_t size);

// Run yawk with argv (null-terminated; argv[0] chooses the dialect) in a child
// whose root and working directory is the scratch directory, standard input
// and output on /dev/null, standard error kept.  A run that ends by a
// sanitizer report or a signal other than the time limit aborts this process
// after copying the child's standard error here.
void fuzz_run_yawk(const char *const *argv);

#endif
