// The additive feedback random-number generator behind rand and srand.
#ifndef YAWK_BUILTIN_RANDOM_H
#define YAWK_BUILTIN_RANDOM_H

#include <cstddef>
#include <cstdint>

namespace rng {

// Select the generator's type from the size n in bytes of the caller's state
// area (an array of 32-bit words whose first word records the type and rear
// index), bind the generator to it and seed it.  Returns the area that was
// current before (null at the first call).  Below 8 bytes: a message on
// standard error, and nothing changes.
uint32_t *initstate(uint16_t seed, uint32_t *area, size_t n);

// Reseed the current area; the seed is 16 bits.
void srandom(uint16_t seed);

// The next value, 0 to 2147483647.
int32_t random();

// Bind the generator to an area initstate prepared, resuming where it stood.
// Returns the area that was current before.  An area whose recorded type is
// not 0 to 4: a message on standard error, and nothing changes.
uint32_t *setstate(uint32_t *area);

}  // namespace rng

#endif
