// Command pipes as real pipes: the command runs beside the program, started at its first use.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

#include "io/command_pipes.h"
#include "io/io_internal.h"
#include "io/redirect.h"

extern char **environ;

// the command's process id per descriptor of our end of its pipe (0: none)
static std::vector<pid_t> children;

int command_pipe_start(const char *command, bool to_command) {
  if (command_runner_hook != nullptr) {
    // nothing may run: the command reads nothing and writes nothing
    command_runner_hook(command);
    return open("/dev/null", (to_command ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  int ours = to_command ? ends[1] : ends[0];
  int theirs = to_command ? ends[0] : ends[1];
  // what the program wrote comes before what the command writes
  flush_before_command();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs, to_command ? 0 : 1);
  char sh[] = "sh", dash_c[] = "-c";
  char *argv[] = {sh, dash_c, const_cast<char *>(command), nullptr};
  // SIGPIPE as default even when we were started with it ignored: a command
  // whose reader has gone ends instead of writing on for ever
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &pipe_signal);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  int e = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  close(theirs);
  if (e != 0) {
    close(ours);
    errno = e;
    return -1;
  }
  if (static_cast<size_t>(ours) >= children.size()) children.resize(static_cast<size_t>(ours) + 1, 0);
  children[static_cast<size_t>(ours)] = pid;
  return ours;
}

FILE *command_pipe_open(const char *command) {
  int fd = command_pipe_start(command, true);
  if (fd == -1) return nullptr;
  FILE *f = stream_on(fd, "w");
  if (f == nullptr) command_pipe_wait(fd);
  return f;
}

int command_pipe_wait(int fd) {
  if (fd < 0 || static_cast<size_t>(fd) >= children.size() || children[static_cast<size_t>(fd)] == 0) return -1;
  pid_t pid = children[static_cast<size_t>(fd)];
  children[static_cast<size_t>(fd)] = 0;
  int status;
  while (waitpid(pid, &status, 0) == -1)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 256 + WTERMSIG(status);
  return -1;
}
