// Placeholders for the built-in routines the keyword table points at, until they exist.
#include "builtin/builtin.h"
#include "value/diag.h"

[[noreturn]] static node *missing(node *) { fatal_error("this built-in function is not built yet"); }

// Being weak, this yields at link time to an ordinary definition of the same name and parameter
// types; with other parameter types that would be a separate overload, and this one would stay in
// use.
__attribute__((weak)) node *format_values(node *a) { return missing(a); }
__attribute__((weak)) node *do_atan2(node *a) { return missing(a); }
__attribute__((weak)) node *do_cos(node *a) { return missing(a); }
__attribute__((weak)) node *do_exp(node *a) { return missing(a); }
__attribute__((weak)) node *do_index(node *a) { return missing(a); }
__attribute__((weak)) node *do_int(node *a) { return missing(a); }
__attribute__((weak)) node *do_length(node *a) { return missing(a); }
__attribute__((weak)) node *do_log(node *a) { return missing(a); }
__attribute__((weak)) node *do_rand(node *a) { return missing(a); }
__attribute__((weak)) node *do_sin(node *a) { return missing(a); }
__attribute__((weak)) node *do_split(node *a) { return missing(a); }
__attribute__((weak)) node *do_sqrt(node *a) { return missing(a); }
__attribute__((weak)) node *do_srand(node *a) { return missing(a); }
__attribute__((weak)) node *do_substr(node *a) { return missing(a); }
__attribute__((weak)) node *do_system(node *a) { return missing(a); }
__attribute__((weak)) node *do_tolower(node *a) { return missing(a); }
__attribute__((weak)) node *do_toupper(node *a) { return missing(a); }
