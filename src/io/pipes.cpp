// Command pipes: a command's input or output held in an unnamed temporary file, and the command processor run on it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/io_internal.h"
#include "io/redirect.h"
#include "io/temp_files.h"
#include "value/diag.h"

extern char **environ;

int (*command_runner_hook)(const char *line) = nullptr;

namespace {

// print | command: what the command will read, collected until the close
struct command_output {
  std::string command;
  int fd;
  int write_errno;  // the first failed write to the file, 0 while none failed
  FILE *stream;
};

}  // namespace

static std::vector<command_output *> outputs;
// commands already told about having no temporary file
static std::vector<std::string> warned_commands;

int run_command_line(const char *line, int in_fd, int out_fd) {
  if (command_runner_hook != nullptr) return command_runner_hook(line);
  // as system() does: the caller ignores interrupts from the terminal while
  // the command runs, and the command gets them as they were
  struct sigaction ignore {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  sigset_t child_mask, old_mask;
  sigemptyset(&child_mask);
  sigaddset(&child_mask, SIGCHLD);
  pthread_sigmask(SIG_BLOCK, &child_mask, &old_mask);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  if (old_int.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &old_mask);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in_fd >= 0) posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  char sh[] = "sh", dash_c[] = "-c";
  char *argv[] = {sh, dash_c, const_cast<char *>(line), nullptr};
  pid_t pid;
  int status;
  if (posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ) != 0) {
    status = 127 << 8;  // as a command processor that could not be started
  } else {
    while (waitpid(pid, &status, 0) == -1) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
  }
  int saved = errno;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = saved;
  return status;
}

// A temporary file for command, or -1.  Without one the command cannot run:
// said once per command, and the run fails.  A shortage of descriptors is not
// said: the caller frees one and tries again.
static int temp_file_for(const char *command) {
  int fd = make_unnamed_temp_file("pip");
  if (fd != -1 || errno == EMFILE || errno == ENFILE) return fd;
  int e = errno;
  bool told = false;
  for (const std::string &c : warned_commands) told = told || c == command;
  if (!told) {
    warned_commands.emplace_back(command);
    warn("no temporary file for command \"%s\" (%s).", command, strerror(e));
    deferred_failures++;
  }
  errno = e;
  return -1;
}

// After a command wrote into fd: when the file stopped at the size limit or
// the file system has no room left, the command's writes have most likely
// failed and its output is cut short.
static void check_output_room(const char *command, int fd) {
  struct stat st;
  struct rlimit lim;
  int e = 0;
  if (fstat(fd, &st) == 0 && getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(st.st_size) >= lim.rlim_cur)
    e = EFBIG;
  struct statvfs fs;
  if (e == 0 && fstatvfs(fd, &fs) == 0 && fs.f_blocks != 0 &&
      (geteuid() == 0 ? fs.f_bfree : fs.f_bavail) == 0)
    e = ENOSPC;
  if (e == 0) return;
  warn("output of command \"%s\" may be cut short (%s).", command, strerror(e));
  deferred_failures++;
}

int pipe_open_input(const char *command) {
  int fd = temp_file_for(command);
  if (fd == -1) return -1;
  flush_before_command();
  run_command_line(command, -1, fd);
  check_output_room(command, fd);
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The stream of a command output writes straight to the file; a failure is
// kept for the close instead of failing each print.
static ssize_t collect(void *cookie, const char *buf, size_t size) {
  auto *o = static_cast<command_output *>(cookie);
  size_t done = 0;
  while (done < size && o->write_errno == 0) {
    ssize_t n = write(o->fd, buf + done, size - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n == 0)
      o->write_errno = EIO;
    else if (errno != EINTR)
      o->write_errno = errno;
  }
  return static_cast<ssize_t>(size);
}

FILE *pipe_open(const char *command) {
  int fd = temp_file_for(command);
  if (fd == -1) return nullptr;
  auto *o = new command_output{command, fd, 0, nullptr};
  cookie_io_functions_t io{};
  io.write = collect;
  o->stream = fopencookie(o, "w", io);
  if (o->stream == nullptr) {
    int e = errno;
    close(fd);
    delete o;
    errno = e;
    return nullptr;
  }
  outputs.push_back(o);
  return o->stream;
}

int pipe_close(FILE *stream) {
  command_output *o = nullptr;
  for (size_t i = 0; i < outputs.size(); i++) {
    if (outputs[i]->stream != stream) continue;
    o = outputs[i];
    outputs.erase(outputs.begin() + static_cast<long>(i));
    break;
  }
  if (o == nullptr) return -1;
  int status = -1;
  if (fflush(stream) != 0 && o->write_errno == 0) o->write_errno = errno ? errno : EIO;
  if (o->write_errno == 0 && lseek(o->fd, 0, SEEK_SET) == -1) o->write_errno = errno;
  // a command never gets input known to be cut short
  if (o->write_errno == 0) {
    flush_before_command();
    status = run_command_line(o->command.c_str(), o->fd, -1);
  }
  int saved = errno;
  fclose(stream);
  if (close(o->fd) != 0 && o->write_errno == 0) o->write_errno = errno;
  if (o->write_errno != 0) {
    saved = o->write_errno;
    status = -1;
    deferred_failures++;  // the caller warns, naming the command
  }
  delete o;
  errno = saved;
  return status;
}
