// Running yawk on one fuzzed case: a child process confined to a scratch directory, commands replaced by a no-op.
#include "harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/redirect.h"
#include "value/diag.h"

int yawk_main(int argc, char **argv);

// Allocations beyond reason fail as on a small machine instead of ending the run.
extern "C" const char *__asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=512:detect_leaks=0";
}

// The coverage counters of a libFuzzer build: the child's are handed back to
// the parent, which is the process libFuzzer watches.
extern "C" {
extern uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak));
void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
// in a build measuring source coverage: the child writes its profile itself
int __llvm_profile_write_file() __attribute__((weak));
int __llvm_profile_set_file_object(FILE *file, int merge) __attribute__((weak));
}

namespace {

struct shared_area {
  volatile int crashed;        // a sanitizer report ended the child
  volatile int unconfined;     // the child could not be shut in the scratch directory
  volatile int counters_done;  // the child's counters are in counters[]
  uint8_t counters[];
};

shared_area *shared = nullptr;
size_t counter_count = 0;
std::string scratch;
int stderr_file = -1;
int null_in = -1;
int null_out = -1;
constexpr long CHILD_LIMIT_MS = 200;
constexpr rlim_t CHILD_FILE_LIMIT = rlim_t(16) << 20;

int run_nothing(const char *) { return 0; }

void hand_back_counters() {
  if (__llvm_profile_write_file != nullptr) __llvm_profile_write_file();
  if (counter_count != 0) memcpy(shared->counters, __start___sancov_cntrs, counter_count);
  shared->counters_done = 1;
}

void child_exit_handler() {
  hand_back_counters();
  _exit(0);
}

void child_death() { shared->crashed = 1; }

void remove_scratch() {
  fuzz_begin_case();
  rmdir(scratch.c_str());
}

void die(const char *what) {
  fprintf(stderr, "fuzz harness: %s: %s\n", what, strerror(errno));
  exit(2);
}

// Shut the child into the scratch directory so that no fuzzed name reaches
// another file: as root directly, otherwise inside a user namespace.  The
// replay of the checked-in seeds, which stay in the scratch directory, runs
// without where neither is to be had.
bool confine_child() {
  if (chroot(".") == 0) return chdir("/") == 0;
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && chroot(".") == 0) return chdir("/") == 0;
#ifdef YAWK_LIBFUZZER
  return false;
#else
  return true;
#endif
}

}  // namespace

static void start_server();

void fuzz_setup() {
  if (shared != nullptr) return;
  if (__start___sancov_cntrs != nullptr && __stop___sancov_cntrs != nullptr)
    counter_count = static_cast<size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
  void *area = mmap(nullptr, sizeof(shared_area) + counter_count, PROT_READ | PROT_WRITE,
                    MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) die("mmap");
  shared = static_cast<shared_area *>(area);
  const char *base = getenv("YAWK_FUZZ_SCRATCH");
  std::string tmpl = std::string(base != nullptr && *base ? base : "/tmp") + "/yawk-fuzz-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) die("mkdtemp");
  scratch = tmpl;
  atexit(remove_scratch);
  stderr_file = memfd_create("yawk-fuzz-stderr", MFD_CLOEXEC);
  null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  null_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (stderr_file < 0 || null_in < 0 || null_out < 0) die("open");
  command_runner_hook = run_nothing;
  start_server();
}

void fuzz_begin_case() {
  DIR *d = opendir(scratch.c_str());
  if (d == nullptr) return;
  while (dirent *e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    std::string path = scratch + "/" + e->d_name;
    if (unlink(path.c_str()) != 0) rmdir(path.c_str());
  }
  closedir(d);
}

void fuzz_write_file(const char *name, const void *data, size_t size) {
  std::string path = scratch + "/" + name;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) die("create");
  const char *p = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n <= 0) die("write");
    p += n;
    size -= static_cast<size_t>(n);
  }
  close(fd);
}

// One case in a fresh child of the server: the child's status.
static int run_child(char **argv) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(child_death);
    if (counter_count != 0) memset(__start___sancov_cntrs, 0, counter_count);
    dup2(null_in, 0);
    dup2(null_out, 1);
    dup2(stderr_file, 2);
    // the profile is opened while its name can still be reached
    const char *profile = getenv("LLVM_PROFILE_FILE");
    if (__llvm_profile_set_file_object != nullptr && profile != nullptr) {
      int fd = open(profile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (FILE *f = fd >= 0 ? fdopen(fd, "r+b") : nullptr) __llvm_profile_set_file_object(f, 1);
    }
    if (chdir(scratch.c_str()) != 0 || !confine_child()) {
      shared->unconfined = 1;
      _exit(0);
    }
    setenv("TMP", ".", 1);
    unsetenv("TMPDIR");
    unsetenv("POSIXLY_CORRECT");  // the dialect is the case's choice
    signal(SIGALRM, SIG_DFL);
    signal(SIGXFSZ, SIG_IGN);  // a fuzzed loop writing a file meets a size limit
    rlimit file_limit{CHILD_FILE_LIMIT, CHILD_FILE_LIMIT};
    setrlimit(RLIMIT_FSIZE, &file_limit);
    itimerval limit{};
    limit.it_value.tv_sec = CHILD_LIMIT_MS / 1000;
    limit.it_value.tv_usec = (CHILD_LIMIT_MS % 1000) * 1000;
    setitimer(ITIMER_REAL, &limit, nullptr);
    fatal_cleanup_hook = hand_back_counters;  // a fatal error leaves with _exit
    atexit(child_exit_handler);
    int argc = 0;
    while (argv[argc] != nullptr) argc++;
    exit(yawk_main(argc, argv));
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

static bool read_all(int fd, void *buf, size_t n) {
  char *p = static_cast<char *>(buf);
  while (n > 0) {
    ssize_t got = read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

static bool write_all(int fd, const void *buf, size_t n) {
  const char *p = static_cast<const char *>(buf);
  while (n > 0) {
    ssize_t put = write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

// The server forks each case from a process made before the fuzzing engine
// grew, which makes forking much cheaper.  A request is the length of the
// argument words, then the words, each with its NUL; the answer the status.
[[noreturn]] static void serve(int requests, int answers) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::vector<char> words;
  for (;;) {
    uint32_t len;
    if (!read_all(requests, &len, sizeof len)) _exit(0);
    words.resize(len);
    if (!read_all(requests, words.data(), len)) _exit(0);
    std::vector<char *> argv;
    for (size_t i = 0; i < len; i += strlen(words.data() + i) + 1) argv.push_back(words.data() + i);
    argv.push_back(nullptr);
    int status = run_child(argv.data());
    if (!write_all(answers, &status, sizeof status)) _exit(0);
  }
}

static int to_server = -1;
static int from_server = -1;

static void start_server() {
  int req[2], ans[2];
  if (pipe2(req, O_CLOEXEC) != 0 || pipe2(ans, O_CLOEXEC) != 0) die("pipe");
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) die("fork");
  if (pid == 0) {
    close(req[1]);
    close(ans[0]);
    serve(req[0], ans[1]);
  }
  close(req[0]);
  close(ans[1]);
  to_server = req[1];
  from_server = ans[0];
}

void fuzz_run_yawk(const char *const *argv) {
  shared->crashed = 0;
  shared->unconfined = 0;
  shared->counters_done = 0;
  if (ftruncate(stderr_file, 0) != 0 || lseek(stderr_file, 0, SEEK_SET) != 0) die("ftruncate");
  std::string words;
  for (int i = 0; argv[i] != nullptr; i++) words.append(argv[i], strlen(argv[i]) + 1);
  auto len = static_cast<uint32_t>(words.size());
  int status = 0;
  if (!write_all(to_server, &len, sizeof len) || !write_all(to_server, words.data(), len) ||
      !read_all(from_server, &status, sizeof status) || status == -1)
    die("fork server");
  if (shared->unconfined) {
    fprintf(stderr, "fuzz harness: cannot shut the fuzzed runs into %s (need root or user namespaces)\n",
            scratch.c_str());
    exit(2);
  }
  if (shared->counters_done) {
    for (size_t i = 0; i < counter_count; i++) {
      unsigned sum = __start___sancov_cntrs[i] + shared->counters[i];
      __start___sancov_cntrs[i] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
    }
  }
  // the time limit, the kernel's memory killer and a closed pipe are no faults
  bool signalled = WIFSIGNALED(status) && WTERMSIG(status) != SIGALRM &&
                   WTERMSIG(status) != SIGKILL && WTERMSIG(status) != SIGPIPE;
  if (!shared->crashed && !signalled) return;
  off_t len_err = lseek(stderr_file, 0, SEEK_END);
  if (len_err > 0) {
    std::string text(static_cast<size_t>(len_err), '\0');
    if (pread(stderr_file, text.data(), text.size(), 0) > 0) fwrite(text.data(), 1, text.size(), stderr);
  }
  fprintf(stderr, "fuzz harness: yawk %s\n",
          shared->crashed ? "crashed (sanitizer report above)" : strsignal(WTERMSIG(status)));
  abort();
}
