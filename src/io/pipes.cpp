// Command pipes emulated with temporary files and the command processor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/io_internal.h"
#include "io/redirect.h"
#include "value/diag.h"

namespace {

enum pipe_mode_t { PIPE_FREE = 0, PIPE_READ = 1, PIPE_WRITE = 2 };

// one entry per descriptor of a stream pipe_open returned
struct pipe_entry {
  std::string command;
  std::string temp_name;  // empty once the file is gone
  int pipe_mode = PIPE_FREE;
};

}  // namespace

static std::vector<pipe_entry> pipe_table;

std::string shell_quote(const char *text) {
  std::string q = "'";
  for (const char *p = text; *p; p++) {
    if (*p == '\'')
      q += "'\\''";
    else
      q += *p;
  }
  q += "'";
  return q;
}

// A fatal error must leave no temporary file behind; the commands do not run.
static void remove_temp_files() {
  for (pipe_entry &e : pipe_table)
    if (e.pipe_mode != PIPE_FREE && !e.temp_name.empty()) unlink(e.temp_name.c_str());
}

// Create a temporary file exclusively under an unpredictable name "pip......"
// in TMP when that names a directory, else in the current directory.
static int make_temp_file(std::string &name) {
  const char *tmp = getenv("TMP");
  struct stat st;
  std::string dir = tmp != nullptr && *tmp && stat(tmp, &st) == 0 && S_ISDIR(st.st_mode) ? tmp : ".";
  name = dir + "/pipXXXXXX";
  return mkostemp(name.data(), O_CLOEXEC);
}

static void enter(int fd, const char *command, const std::string &temp_name, int mode) {
  if (static_cast<size_t>(fd) >= pipe_table.size()) pipe_table.resize(static_cast<size_t>(fd) + 1);
  pipe_entry &e = pipe_table[static_cast<size_t>(fd)];
  e.command = command;
  e.temp_name = temp_name;
  e.pipe_mode = mode;
  fatal_cleanup_hook = remove_temp_files;
}

// The command as one group for the command processor, so that the redirection
// added after it applies to the whole text ("a; b", a trailing comment, a here
// document) and not only to its last part.  A blank command stays as it is: an
// empty group would not parse.
static std::string grouped(const std::string &command) {
  if (command.find_first_not_of(" \t\n") == std::string::npos) return command;
  return "{ " + command + "\n}";
}

// Run a command line, after everything the program wrote so far.
static int run_command(const std::string &line) {
  flush_before_command();
  return system(line.c_str());
}

int pipe_open_input(const char *command) {
  std::string name;
  int fd = make_temp_file(name);
  if (fd == -1) return -1;
  run_command(grouped(command) + " > " + shell_quote(name.c_str()));
  // the descriptor reads what the command wrote; the name is needed no more
  unlink(name.c_str());
  lseek(fd, 0, SEEK_SET);
  return fd;
}

FILE *pipe_open(const char *command, const char *mode) {
  if (strcmp(mode, "r") == 0) {
    int fd = pipe_open_input(command);
    FILE *f = stream_on(fd, "r");
    if (f == nullptr) return nullptr;
    enter(fd, command, std::string(), PIPE_READ);
    return f;
  }
  if (strcmp(mode, "w") != 0) return nullptr;
  std::string name;
  int fd = make_temp_file(name);
  FILE *f = stream_on(fd, "w");
  if (f == nullptr) {
    int e = errno;
    if (fd != -1) unlink(name.c_str());
    errno = e;
    return nullptr;
  }
  enter(fd, command, name, PIPE_WRITE);
  return f;
}

int pipe_close(FILE *stream) {
  int fd = fileno(stream);
  if (fd < 0 || static_cast<size_t>(fd) >= pipe_table.size() ||
      pipe_table[static_cast<size_t>(fd)].pipe_mode == PIPE_FREE)
    return -1;
  pipe_entry e = std::move(pipe_table[static_cast<size_t>(fd)]);
  pipe_table[static_cast<size_t>(fd)] = pipe_entry();
  int status;
  if (e.pipe_mode == PIPE_READ) {
    status = fclose(stream);
  } else {
    fclose(stream);
    errno = 0;
    status = run_command(grouped(e.command) + " < " + shell_quote(e.temp_name.c_str()));
    int saved = errno;
    unlink(e.temp_name.c_str());
    errno = saved;
  }
  return status;
}
