// Opening names for redirections and program files, with the special /dev/ names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/redirect.h"
#include "main/dialect.h"
#include "main/globals.h"

// The descriptor a special name stands for: 0 or more, -1 for a /dev/fd/ name
// that is not a descriptor number, -2 for a name that is not special.
static int special_descriptor(const char *name) {
  if (rules.special_files == dev_names::none) return -2;
  if (strcmp(name, "/dev/stdin") == 0) return 0;
  if (strcmp(name, "/dev/stdout") == 0) return 1;
  if (strcmp(name, "/dev/stderr") == 0) return 2;
  if (rules.special_files == dev_names::all && strncmp(name, "/dev/fd/", 8) == 0) {
    int n;
    if (sscanf(name + 8, "%d", &n) == 1 && n >= 0) return n;
    return -1;
  }
  return -2;
}

bool is_special_name(const char *name) { return special_descriptor(name) != -2; }

int open_name(const char *name, const char *mode) {
  if (int fd = special_descriptor(name); fd != -2) {
    if (fd == -1) errno = EBADF;
    // a descriptor that is not open cannot be used either
    if (fd >= 0 && fcntl(fd, F_GETFD) == -1) fd = -1;
    return fd;
  }
  int flags;
  switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return -1;
  }
  int fd = open(name, flags | O_CLOEXEC, 0666);
  // a directory opens for reading but yields nothing: it cannot be opened as input
  struct stat st;
  if (fd >= 0 && flags == O_RDONLY && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

FILE *stream_on(int fd, const char *mode) {
  if (fd == -1) return nullptr;
  FILE *f = fdopen(fd, mode);
  if (f == nullptr) {
    int e = errno;
    close(fd);
    errno = e;
  }
  return f;
}
