// Placeholder for the close built-in the keyword table points at, until it exists.
#include "io/redirect.h"
#include "value/diag.h"

__attribute__((weak)) node *builtin_close(node *) { fatal_error("close is not built yet"); }
