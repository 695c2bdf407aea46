// The depth guard: deep recursion of calls or trees ends with a fatal error, not a crash.
#include <pthread.h>

#include <cstdint>

#include "interp/flow.h"
#include "interp/interp.h"
#include "value/diag.h"

uintptr_t stack_floor = 0;

// evaluation may use this much of the stack below the point where the guard was set
constexpr uintptr_t STACK_BUDGET = uintptr_t(256) << 20;

void init_stack_guard() {
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  pthread_attr_t attr;
  void *low = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  if (pthread_attr_getstack(&attr, &low, &size) == 0 && low != nullptr) {
    uintptr_t bottom = reinterpret_cast<uintptr_t>(low);
    // keep an eighth of the stack (at least) for the routines below the deepest check
    uintptr_t floor = bottom + size / 8;
    if (here > STACK_BUDGET && here - STACK_BUDGET > floor) floor = here - STACK_BUDGET;
    stack_floor = floor < here ? floor : 0;
  }
  pthread_attr_destroy(&attr);
}

void nesting_too_deep() { fatal_error("function call or expression nesting too deep"); }
