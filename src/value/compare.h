// Comparison and truth by the class of a value (number, strnum, string, uninitialized), where the dialect asks for it.
#ifndef YAWK_VALUE_COMPARE_H
#define YAWK_VALUE_COMPARE_H

#include <cstddef>

struct node;

// True when text[0..len) has the form of a decimal number: blanks around it,
// an optional sign, digits with an optional decimal point (one digit at
// least), an optional exponent.  Hexadecimal, inf and nan are not numbers here.
bool looks_numeric(const char *text, size_t len);

// True when v takes part in a comparison as a number: a number, the
// uninitialized value, or a string from input that looks numeric.
bool compares_as_number(node *v);

// -1, 0 or 1: numerically when both a and b compare as numbers, else their
// strings in byte order.
int compare_by_class(node *a, node *b);

// The truth of v: a number (or a strnum that looks numeric) by its value, a
// string when it is not empty; the uninitialized value is false.
bool truth_by_class(node *v);

#endif
