// Stand-in for the array routine the input walk calls, until it exists.
#include "array/array.h"
#include "value/diag.h"

__attribute__((weak)) node **assoc_lookup(node *, node *) { fatal_error("arrays are not built yet"); }
