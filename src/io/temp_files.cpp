// Temporary files: exclusive creation with a directory fallback, and the names a signal must remove.
#include "io/temp_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// a handful: only the program's copy keeps its name for a while
constexpr int NAME_SLOTS = 8;
constexpr size_t NAME_MAX_LEN = 4096;

struct name_slot {
  std::atomic<int> state{0};  // 0 free, 1 being filled or emptied, 2 holds a name
  char name[NAME_MAX_LEN];
};

name_slot slots[NAME_SLOTS];

}  // namespace

int remember_temp_name(const char *name) {
  size_t len = strlen(name);
  if (len >= NAME_MAX_LEN) return -1;
  for (int i = 0; i < NAME_SLOTS; i++) {
    int expected = 0;
    if (!slots[i].state.compare_exchange_strong(expected, 1)) continue;
    memcpy(slots[i].name, name, len + 1);
    slots[i].state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

void forget_temp_name(int slot) {
  if (slot >= 0 && slot < NAME_SLOTS) slots[slot].state.store(0, std::memory_order_release);
}

void remove_remembered_temp_files() {
  for (name_slot &s : slots) {
    int expected = 2;
    if (s.state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) unlink(s.name);
  }
}

int make_unnamed_temp_file(const char *prefix) {
  const char *dirs[4] = {getenv("TMP"), getenv("TMPDIR"), "/tmp", "."};
  // a signal that ends the run waits until the name is gone again
  sigset_t ending, old;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  int first_errno = 0;
  for (const char *dir : dirs) {
    if (dir == nullptr || *dir == '\0') continue;
    std::string name = std::string(dir) + "/" + prefix + "XXXXXX";
    pthread_sigmask(SIG_BLOCK, &ending, &old);
    int fd = mkostemp(name.data(), O_CLOEXEC);
    int e = errno;
    if (fd >= 0) unlink(name.c_str());
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (fd >= 0) return fd;
    errno = e;
    if (e == EMFILE || e == ENFILE) return -1;
    if (first_errno == 0) first_errno = e;
  }
  errno = first_errno;
  return -1;
}
