// Diagnostics: the three-line message form, warnings, fatal errors and allocation failures.
#ifndef YAWK_VALUE_DIAG_H
#define YAWK_VALUE_DIAG_H

#include <cstdarg>
#include <cstddef>

// Write one diagnostic to standard error: "%s: %s " with the invocation name
// and label, the message, then the input-position line and the program-position line.
void report_message(const char *label, const char *format, va_list args);

// A diagnostic with no label; returns.
void message(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A diagnostic labelled "warning:"; returns.
void warn(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A diagnostic labelled "fatal error:"; ends the process with status 1.
[[noreturn]] void fatal_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Allocate size bytes; on failure, fatal "%s: %s: can't allocate memory (%s)"
// naming the routine.  Never returns null.
void *alloc_or_die(size_t size, const char *routine);

// Reallocate; failure is reported as for alloc_or_die.
void *realloc_or_die(void *p, size_t size, const char *routine);

// Report an internal inconsistency: fatal "line %d, file: %s; bailing out".
[[noreturn]] void bail_out(int line, const char *file);
#define BAIL_OUT() bail_out(__LINE__, __FILE__)

// Hook run by fatal_error just before the process exits (removes temporary
// files of open redirections); null when nothing needs doing.
extern void (*fatal_cleanup_hook)();

#endif
