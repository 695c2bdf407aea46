// Placeholders for the array routines split calls, until the arrays exist.
#include "array/array.h"
#include "value/diag.h"

__attribute__((weak)) node **assoc_lookup(node *, node *) { fatal_error("arrays are not built yet"); }
__attribute__((weak)) void array_clear(node *) {}
