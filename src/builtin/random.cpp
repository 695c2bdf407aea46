// The random-number generator (types 0 to 4 over a caller's state area) and rand and srand.
#include <cstdio>
#include <ctime>

#include "main/dialect.h"
#include "builtin/builtin.h"
#include "builtin/random.h"
#include "value/node.h"
#include "value/value.h"

namespace rng {

struct generator_type {
  int degree;
  int separation;
};

// type 0 is linear congruential; 1 to 4 are trinomials x^degree + x^separation + 1
static constexpr generator_type type_table[5] = {{0, 0}, {7, 3}, {15, 1}, {31, 3}, {63, 1}};

static int current_type = 0;
static int degree = 0;
static int separation = 0;
static uint32_t *area_now = nullptr;  // the bound area; its first word is the info word
static uint32_t *values = nullptr;    // the area's value words
static int front = 0;
static int rear = 0;
static int end_index = 0;

// Packs position and type into one word so setstate can resume: type 4 at rear 10 gives 54, and 54
// % 5 and 54 / 5 give both back. front needs no storing, since it stays separation ahead of rear,
// modulo degree.
static void record_info() {
  if (area_now == nullptr) return;
  area_now[0] = current_type == 0 ? 0 : static_cast<uint32_t>(5 * rear + current_type);
}

// Needs a bound area. The warm-up makes ten full turns of the table, so front and rear finish
// where they started.
void srandom(uint16_t seed) {
  values[0] = seed;
  if (current_type == 0) return;
  for (int i = 1; i < degree; i++) values[i] = values[i - 1] * 1103515245u + 12345u;
  front = separation;
  rear = 0;
  for (int i = 0; i < 10 * degree; i++) random();
}

int32_t random() {
  if (values == nullptr) return 0;
  if (current_type == 0) {
    values[0] = (values[0] * 1103515245u + 12345u) & 0x7fffffffu;
    return static_cast<int32_t>(values[0]);
  }
  // The sum wraps modulo 2^32; the shift then drops its lowest bit, leaving 0 to 2^31-1.
  values[front] += values[rear];
  int32_t result = static_cast<int32_t>((values[front] >> 1) & 0x7fffffffu);
  // The two indices are never equal, so at most one wraps per call.
  if (++front >= end_index) {
    front = 0;
    ++rear;
  } else if (++rear >= end_index) {
    rear = 0;
  }
  return result;
}

// front and rear are left alone, so callers must set them for a type above 0.
static void bind(uint32_t *area, int type) {
  current_type = type;
  degree = type_table[type].degree;
  separation = type_table[type].separation;
  area_now = area;
  values = area + 1;
  end_index = degree;
}

uint32_t *initstate(uint16_t seed, uint32_t *area, size_t n) {
  record_info();
  uint32_t *previous = area_now;
  if (n < 8) {
    fprintf(stderr, "initstate: not enough state (%d bytes) with which to do jack; ignored.\n",
            static_cast<int>(n));
    return previous;
  }
  // n counts bytes, info word included: 128 bytes are 32 words, one for the info and 31 values,
  // which is type 3.
  int type = n < 32 ? 0 : n < 64 ? 1 : n < 128 ? 2 : n < 256 ? 3 : 4;
  bind(area, type);
  srandom(seed);
  record_info();
  return previous;
}

uint32_t *setstate(uint32_t *area) {
  int32_t info = static_cast<int32_t>(area[0]);
  int type = info % 5;
  int new_rear = info / 5;
  record_info();
  uint32_t *previous = area_now;
  // A negative info word can leave a negative remainder; the current binding then stays.
  if (type < 0 || type > 4) {
    fputs("setstate: state info has been munged; not changed.\n", stderr);
    return previous;
  }
  bind(area, type);
  if (type != 0) {
    rear = new_rear;
    front = (rear + separation) % degree;
  }
  return previous;
}

}  // namespace rng

static bool first_use = true;
static int32_t previous_seed = 1;
static uint32_t state_area[64];  // 256 bytes: type 4

// Without an earlier srand the sequence starts from seed 1, so it repeats from run to run.
value do_rand(node *) {
  if (first_use) {
    rng::initstate(1, state_area, sizeof state_area);
    rng::srandom(1);
    first_use = false;
  }
  // the generator's values run 0 .. 2^31-1: over 2^31 they stay below 1
  return number_value(static_cast<double>(rng::random()) / (rules.rand_below_one ? 2147483648.0 : 2147483647.0));
}

value do_srand(node *args) {
  int32_t result = previous_seed;
  if (first_use)
    rng::initstate(1, state_area, sizeof state_area);
  else
    rng::setstate(state_area);
  int32_t seed;
  if (args == nullptr) {
    seed = static_cast<int32_t>(time(nullptr));
  } else {
    operand x;
    fetch_arg1(args, x);
    double v = number_of(x.get());
    // truncated toward zero; the low 32 bits as a signed number
    seed = 0;
    // NaN and values of 9e18 or more in size keep seed 0, as the cast could be undefined for them;
    // 4294967297 becomes 1.
    if (v == v && v > -9.0e18 && v < 9.0e18)
      seed = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
  }
  previous_seed = seed;
  // Just the low 16 bits reach the generator, so 1 and 65537 start the same sequence, though the
  // next srand returns the full number.
  rng::srandom(static_cast<uint16_t>(seed & 0xffff));
  first_use = false;
  return number_value(static_cast<double>(result));
}
