// Opening program sources: standard input, direct names and the AWKPATH search.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/dialect.h"
#include "io/redirect.h"
#include "main/globals.h"
#include "parse/lex.h"

// decided at the first search and kept for the run
static const char *search_path = nullptr;

static const char *decide_search_path() {
  const char *path = getenv("AWKPATH");
  if (path != nullptr && *path != '\0') return path;
  path = getenv("INIT");
  if (path != nullptr && *path != '\0') return path;
  return ".";
}

// A text stream on name opened for reading, special names included.  A
// special name for a standard stream gets a descriptor of its own, so that
// closing the program source leaves the standard stream open.
static FILE *open_direct(const char *name) {
  int fd = open_name(name, "r");
  if (fd < 0) return nullptr;
  if (fd <= 2) {
    fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) return nullptr;
  }
  return stream_on(fd, "r");
}

FILE *open_source(const char *name) {
  if (strcmp(name, "-") == 0) return stdin;
  if (!rules.awkpath) return fopen(name, "r");
  if (search_path == nullptr) search_path = decide_search_path();
  if (strpbrk(name, "/\\:") != nullptr) return open_direct(name);
  // candidates grow as needed: no element or name is too long to try
  std::string candidate;
  for (const char *element = search_path;;) {
    const char *end = strchr(element, ';');
    size_t len = end ? static_cast<size_t>(end - element) : strlen(element);
    candidate.assign(element, len);
    candidate += '/';
    candidate += name;
    if (FILE *f = open_direct(candidate.c_str())) return f;
    if (end == nullptr) break;
    element = end + 1;
  }
  return open_direct(name);
}
