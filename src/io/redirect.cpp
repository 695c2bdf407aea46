// The list of open redirections: opening on first use, freeing descriptors, close and flush.
#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interp/interp.h"
#include "io/command_pipes.h"
#include "io/input.h"
#include "io/io_internal.h"
#include "io/redirect.h"
#include "main/dialect.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

struct redir {
  unsigned kind_flags;
  char *target;  // own copy, NUL-terminated
  size_t target_len;
  FILE *stream;  // output of a file or command
  inbuf *input;  // input of a file or command
  long saved_offset;
  bool suspended;  // closed by close_oldest_file: reopen without truncating
  bool special;    // on a descriptor named by a special name
  bool open_failed;  // a command that could not be started: its close fails
  int write_errno;  // why a quiet flush failed (EIO when unknown)
  unsigned long serial;  // tells this record from a later one at the same address
  redir *newer;
  redir *older;
};

int deferred_failures = 0;
bool stdout_closed_by_caller = false;

static redir *redir_list = nullptr;
static unsigned long last_serial = 0;
// grows whenever a stream or input of a redirection is closed
static unsigned long closings = 0;

FILE *redir_stream(redir *r) { return r != nullptr ? r->stream : nullptr; }
inbuf *redir_input(redir *r) { return r != nullptr ? r->input : nullptr; }

static unsigned kind_flags_of(int kind) {
  switch (kind) {
    case N_out_file: return RF_WRITE | RF_FILE;
    case N_out_append: return RF_APPEND | RF_WRITE | RF_FILE;
    case N_out_command: return RF_WRITE | RF_PIPE;
    case N_in_command: return RF_READ | RF_PIPE;
    case N_in_file: return RF_READ | RF_FILE;
    default: fatal_error("invalid tree type %d in redirect()\n", kind);
  }
}

// One attempt to open r as its kind requires.
static void open_redir(redir *r) {
  const char *name = r->target;
  switch (r->kind_flags) {
    case RF_WRITE | RF_FILE:
      if (r->suspended) {
        // it held output before its descriptor was borrowed: keep that
        r->stream = stream_on(open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666), "w");
        if (r->stream != nullptr) {
          if (fseek(r->stream, r->saved_offset, SEEK_SET) != 0)
            fatal_error("can't seek to %ld on `%s'\n", r->saved_offset, name);
          r->saved_offset = 0;
          r->suspended = false;
        }
      } else {
        r->special = is_special_name(name);
        r->stream = stream_on(open_name(name, "w"), "w");
      }
      break;
    case RF_APPEND | RF_WRITE | RF_FILE:
      r->special = !r->suspended && is_special_name(name);
      r->stream = stream_on(open_name(name, "a"), "a");
      if (r->stream != nullptr) r->suspended = false;
      break;
    case RF_WRITE | RF_PIPE: r->stream = rules.real_pipes ? command_pipe_open(name) : pipe_open(name); break;
    case RF_READ | RF_PIPE:
      r->input = inbuf_open(rules.real_pipes ? command_pipe_start(name, false) : pipe_open_input(name), name);
      break;
    case RF_READ | RF_FILE:
      // "-" is standard input in every mode, as it is for an input operand
      if (strcmp(name, "-") == 0) {
        r->special = true;
        r->input = inbuf_open(0);
        break;
      }
      r->special = is_special_name(name);
      r->input = inbuf_open(open_name(name, "r"), name);
      break;
  }
}

// Open r until it is open or cannot be: descriptors run short, the oldest
// output file is closed and the open tried again.
static void open_until_done(redir *r, int *error) {
  while (r->stream == nullptr && r->input == nullptr) {
    errno = 0;
    open_redir(r);
    if (r->stream != nullptr || r->input != nullptr) {
      r->open_failed = false;
      break;
    }
    if (errno == EMFILE || errno == ENFILE) {
      close_oldest_file();
      continue;
    }
    *error = 1;
    if (r->kind_flags & RF_PIPE) r->open_failed = true;
    if ((r->kind_flags & RF_FILE) && (r->kind_flags & RF_WRITE))
      fatal_error("can't redirect %s `%s'\n", "to", r->target);
    break;
  }
}

// ">" and ">>" on one name share one stream: two streams over one file would
// overwrite each other's output
static bool same_redirection(unsigned a, unsigned b) {
  constexpr unsigned output_file = RF_WRITE | RF_FILE;
  return a == b || ((a & ~RF_APPEND) == output_file && (b & ~RF_APPEND) == output_file);
}

redir *redirect(int kind, const char *name, size_t len, int *error) {
  unsigned kind_flags = kind_flags_of(kind);
  redir *r = redir_list;
  while (r != nullptr && !(same_redirection(r->kind_flags, kind_flags) && r->target_len == len &&
                           memcmp(r->target, name, len) == 0))
    r = r->older;
  if (r == nullptr) {
    r = static_cast<redir *>(alloc_or_die(sizeof(redir), "redirect"));
    r->kind_flags = kind_flags;
    r->target = static_cast<char *>(alloc_or_die(len + 1, "redirect"));
    memcpy(r->target, name, len);
    r->target[len] = '\0';
    r->target_len = len;
    r->stream = nullptr;
    r->input = nullptr;
    r->saved_offset = 0;
    r->suspended = false;
    r->special = false;
    r->open_failed = false;
    r->write_errno = EIO;
    r->serial = ++last_serial;
    r->newer = nullptr;
    r->older = redir_list;
    if (redir_list != nullptr) redir_list->newer = r;
    redir_list = r;
  }
  open_until_done(r, error);
  return r;
}

redir_token redir_token_of(redir *r) { return {r, r != nullptr ? r->serial : 0, closings}; }

// r when it is still in the list: nothing closed since t was taken, or found
// again by address and serial
static redir *still_there(redir_token &t) {
  if (t.r == nullptr || t.closings == closings) return t.r;
  t.closings = closings;
  redir *r = redir_list;
  while (r != nullptr && !(r == t.r && r->serial == t.serial)) r = r->older;
  if (r == nullptr) t.r = nullptr;
  return r;
}

FILE *redir_stream_now(redir_token &t) {
  redir *r = still_there(t);
  if (r == nullptr) return nullptr;
  if (r->stream == nullptr && r->suspended) {
    int error = 0;
    open_until_done(r, &error);
  }
  return r->stream;
}

inbuf *redir_input_now(redir_token &t) {
  redir *r = still_there(t);
  return r != nullptr ? r->input : nullptr;
}

void close_oldest_file() {
  redir *r = redir_list;
  while (r != nullptr && r->older != nullptr) r = r->older;
  for (; r != nullptr; r = r->newer) {
    if (r->stream == nullptr || !(r->kind_flags & RF_FILE) || r->special) continue;
    // a stream without a position (a FIFO, a terminal) could not be resumed
    long offset = ftell(r->stream);
    if (offset < 0) continue;
    r->saved_offset = offset;
    if (fclose(r->stream) != 0) warn("close of \"%s\" failed (%s).", r->target, strerror(errno));
    r->stream = nullptr;
    closings++;
    r->suspended = true;
    return;
  }
  fatal_error("too many pipes or input files open");
}

// Close a stream; what standard output holds goes first when the stream
// shares its descriptor, and a standard descriptor is never left free.
static int close_stream(redir *r) {
  int fd = fileno(r->stream);
  if (fd >= 0 && fd <= 2) {
    fflush(stdout);
    fflush(stderr);
  }
  // a write that failed earlier (a flush when the buffer filled) counts too
  int earlier = ferror(r->stream) ? r->write_errno : 0;
  int status = fclose(r->stream);
  r->stream = nullptr;
  plug_standard_fd(fd);
  if (status == 0 && earlier != 0) {
    errno = earlier;
    status = -1;
  }
  return status;
}

static int close_input(redir *r) {
  int status = inbuf_close(r->input);
  r->input = nullptr;
  return status;
}

// set by redir_close: the close failed (for a command: our side of it, not its status)
static bool close_failed = false;

int redir_close(redir *r) {
  int status = 0;
  close_failed = false;
  bool told = false;
  errno = 0;
  closings++;
  if ((r->kind_flags & RF_PIPE) && rules.real_pipes) {
    // the command's own status, which is no failure of ours
    int fd = r->stream != nullptr ? fileno(r->stream) : r->input != nullptr ? r->input->fd : -1;
    int failed = r->stream != nullptr ? close_stream(r) : r->input != nullptr ? close_input(r) : 0;
    if (failed != 0)
      warn("pipe close of \"%s\" failed (%s).", r->target, strerror(errno));
    status = command_pipe_wait(fd);
    if (status == -1) status = failed;
    close_failed = failed != 0 || status == -1;
  } else if (r->kind_flags == (RF_WRITE | RF_PIPE)) {
    // the command runs after a flush of every stream: this one is gone by then
    FILE *f = r->stream;
    r->stream = nullptr;
    if (f != nullptr) status = pipe_close(f);
  } else if (r->stream != nullptr) {
    status = close_stream(r);
  } else if (r->input != nullptr) {
    status = close_input(r);
  }
  if (r->open_failed && r->stream == nullptr && r->input == nullptr && status == 0) {
    status = -1;
    told = true;  // when it failed
  }
  bool command_status = (r->kind_flags & RF_PIPE) && rules.real_pipes;
  if (status != 0 && (told || !command_status)) close_failed = true;
  if (status != 0 && !told && !command_status) {
    warn("%s close of \"%s\" failed (%s).", r->kind_flags & RF_PIPE ? "pipe" : "file", r->target,
         strerror(errno));
  }
  if (r->newer != nullptr)
    r->newer->older = r->older;
  else
    redir_list = r->older;
  if (r->older != nullptr) r->older->newer = r->newer;
  free(r->target);
  free(r);
  return status;
}

value builtin_close(node *args) {
  node *expr = args != nullptr && args->kind == N_expr_chain ? args->left : args;
  operand name = operand_value(expr);
  node *value = string_of(name.get());
  redir *r = redir_list;
  while (r != nullptr && !(r->target_len == value->string_length &&
                           memcmp(r->target, value->string, value->string_length) == 0))
    r = r->older;
  if (r == nullptr) return number_value(rules.close_exit_status ? -1 : 0);
  return number_value(redir_close(r));
}

int flush_all_output() {
  int failures = 0;
  if (fflush(stdout) != 0) {
    standard_output_failed(errno);
    failures++;
  }
  if (fflush(stderr) != 0) {
    warn("error writing standard error.");
    failures++;
  }
  for (redir *r = redir_list; r != nullptr; r = r->older) {
    if (!(r->kind_flags & RF_WRITE) || r->stream == nullptr) continue;
    if (fflush(r->stream) != 0) {
      r->write_errno = errno;
      warn("%s flush of \"%s\" failed (%s).", r->kind_flags & RF_PIPE ? "pipe" : "file", r->target,
           strerror(errno));
      failures++;
    }
  }
  return failures;
}

int flush_output_named(const char *name, size_t len) {
  int result = 0;
  for (redir *r = redir_list; r != nullptr; r = r->older) {
    if (!(r->kind_flags & RF_WRITE) || r->target_len != len || memcmp(r->target, name, len) != 0)
      continue;
    if (result == 0) result = 1;
    // a stream closed to free its descriptor holds nothing unwritten
    if (r->stream == nullptr) continue;
    if (fflush(r->stream) != 0) {
      r->write_errno = errno;
      warn("%s flush of \"%s\" failed (%s).", r->kind_flags & RF_PIPE ? "pipe" : "file", r->target,
           strerror(errno));
      result = -1;
    }
  }
  return result;
}

void flush_before_command() {
  if (fflush(stdout) != 0) standard_output_failed(errno);
  fflush(stderr);
  for (redir *r = redir_list; r != nullptr; r = r->older)
    if (r->stream != nullptr && fflush(r->stream) != 0) r->write_errno = errno;
}

int close_all_redirs() {
  // what went to standard output comes before the output of the commands run now
  fflush(stdout);
  int failures = 0;
  redir *next;
  for (redir *r = redir_list; r != nullptr; r = next) {
    next = r->older;
    if (r->stream != nullptr) {
      redir_close(r);
      if (close_failed) failures++;
    } else if (r->input != nullptr) {
      int fd = r->input->fd;
      if (close_input(r) != 0) failures++;
      // a command still running gets SIGPIPE from our closed end if it writes
      // on; it is waited for, so that it neither lingers nor is cut short
      if ((r->kind_flags & RF_PIPE) && rules.real_pipes) command_pipe_wait(fd);
    }
  }
  return failures;
}

void standard_output_failed(int e) {
  if (e == 0) e = EIO;
  if (!stdout_closed_by_caller) fatal_error("error writing standard output (%s)", strerror(e));
  static bool told = false;
  if (!told) {
    told = true;
    warn("standard output is closed");
    deferred_failures++;
  }
  // what cannot be written is dropped from now on
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd >= 0) {
    dup2(null_fd, STDOUT_FILENO);
    close(null_fd);
  }
  __fpurge(stdout);
  clearerr(stdout);
}
