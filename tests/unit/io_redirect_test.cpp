// Unit tests of redirections, close, descriptor exhaustion and the command pipes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "io/input.h"
#include "io/redirect.h"
#include "io_test_support.h"
#include "value/diag.h"

namespace {

// Members are destroyed after TearDown has run, so the redirections close while the directory is
// still there. The static helpers need no fixture object, which lets the free functions below call
// them inside death-test children.
struct RedirectTest : ::testing::Test {
  io_vars vars;
  temp_dir dir;
  std::string old_tmp;
  bool had_tmp = false;

  // TMP names the test's own directory, so pipe_files sees what the redirections leave behind. The
  // old value is copied because setenv may invalidate the pointer getenv gave.
  void SetUp() override {
    if (const char *t = getenv("TMP")) {
      had_tmp = true;
      old_tmp = t;
    }
    setenv("TMP", dir.path.c_str(), 1);
  }
  // Closing comes first, since a pending output command runs at its close and may still write into
  // the directory. It also keeps one test's redirections out of the next.
  void TearDown() override {
    close_all_redirs();
    if (had_tmp)
      setenv("TMP", old_tmp.c_str(), 1);
    else
      unsetenv("TMP");
  }
  // A caller that passes no error pointer gets the flag dropped into a local.
  static redir *open_redir(int kind, const std::string &target, int *error = nullptr) {
    int e = 0;
    redir *r = redirect(kind, target.data(), target.size(), error ? error : &e);
    return r;
  }
  static int close_target(const std::string &target) {
    node *arg = new_string(target.data(), target.size());
    return static_cast<int>(builtin_close(arg).number);
  }
  std::string path(const char *name) const { return dir.path + "/" + name; }
  static std::string contents(const std::string &file) {
    std::ifstream f(file);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // the names in dir that start with "pip"
  static std::vector<std::string> pipe_files(const std::string &d) {
    std::vector<std::string> out;
    // A directory that cannot be opened gives the same empty list as one without matches.
    if (DIR *h = opendir(d.c_str())) {
      while (dirent *e = readdir(h))
        if (strncmp(e->d_name, "pip", 3) == 0) out.push_back(e->d_name);
      closedir(h);
    }
    return out;
  }
  // Reads to the end of input; a length of 0 is an empty record, so the loop stops on negative
  // values.
  static std::vector<std::string> lines_of(redir *r) {
    std::vector<std::string> out;
    const char *text;
    ptrdiff_t n;
    while ((n = read_record(&text, redir_input(r))) >= 0) out.emplace_back(text, n);
    return out;
  }
};

TEST_F(RedirectTest, KindAndTargetIdentifyARedirection) {
  std::string f = path("f");
  redir *out = open_redir(N_out_file, f);
  EXPECT_EQ(open_redir(N_out_file, f), out);
  fputs("one\n", redir_stream(out));
  // ">>" on a name open for ">" writes through the same stream
  redir *app = open_redir(N_out_append, f);
  EXPECT_EQ(app, out);
  fputs("two\n", redir_stream(app));
  redir *in = open_redir(N_in_file, f);
  EXPECT_NE(in, out);
  // close takes the newest of the same name first, whatever its kind
  EXPECT_EQ(close_target(f), 0);  // the input
  EXPECT_EQ(open_redir(N_out_file, f), out);
  EXPECT_EQ(close_target(f), 0);  // the output, flushed now
  EXPECT_EQ(close_target(f), 0);  // nothing open any more
  EXPECT_EQ(contents(f), "one\ntwo\n");
}

// Closing forgets the redirection, so the second ">" opens the file afresh and "old" is lost.
TEST_F(RedirectTest, ReopeningAfterCloseTruncates) {
  std::string f = path("f");
  fputs("old\n", redir_stream(open_redir(N_out_file, f)));
  close_target(f);
  fputs("new\n", redir_stream(open_redir(N_out_file, f)));
  close_target(f);
  EXPECT_EQ(contents(f), "new\n");
}

TEST_F(RedirectTest, UnopenableTargets) {
  int error = 0;
  redir *r = open_redir(N_in_file, path("missing"), &error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(redir_input(r), nullptr);
  error = 0;
  r = open_redir(N_in_file, "/dev/fd/77", &error);  // no such descriptor open
  EXPECT_EQ(error, 1);
  // The fatal error ends a child process that EXPECT_EXIT starts, and the pattern is matched
  // against the child's stderr.
  EXPECT_EXIT(open_redir(N_out_file, "/dev/fd/x"), testing::ExitedWithCode(1),
              "fatal error: can't redirect to `/dev/fd/x'\n");
  EXPECT_EXIT(open_redir(N_print, "x"), testing::ExitedWithCode(1),
              "fatal error: invalid tree type 49 in redirect\\(\\)\n");
}

// Both opens give the same command text and so share one stream. A single sort therefore sees "b"
// and "a" together and writes them in order.
TEST_F(RedirectTest, CommandOutputRunsAtClose) {
  std::string result = path("sorted");
  std::string cmd = "sort > '" + result + "'";
  redir *r = open_redir(N_out_command, cmd);
  fputs("b\n", redir_stream(r));
  fputs("a\n", redir_stream(open_redir(N_out_command, cmd)));
  EXPECT_TRUE(pipe_files(dir.path).empty());  // collected in one nameless temporary file
  EXPECT_EQ(contents(result), "");
  EXPECT_EQ(close_target(cmd), 0);
  EXPECT_EQ(contents(result), "a\nb\n");
  EXPECT_TRUE(pipe_files(dir.path).empty());
}

// The counter file gains a line for each run. The second open finds the exhausted redirection and
// runs nothing, so three opens leave two lines.
TEST_F(RedirectTest, CommandInputRunsAgainAfterClose) {
  std::string counter = path("runs");
  std::string cmd = "echo run >> '" + counter + "'; printf 'x\\ny\\n'";
  redir *r = open_redir(N_in_command, cmd);
  EXPECT_EQ(lines_of(r), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(lines_of(open_redir(N_in_command, cmd)), std::vector<std::string>{});
  EXPECT_EQ(close_target(cmd), 0);
  EXPECT_EQ(lines_of(open_redir(N_in_command, cmd)), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(contents(counter), "run\nrun\n");
  EXPECT_TRUE(pipe_files(dir.path).empty());
}

TEST_F(RedirectTest, FailingCommandIsAFailedClose) {
  open_redir(N_out_command, "exit 3");
  testing::internal::CaptureStderr();
  // The exit code sits in the high byte of the status, so exit 3 comes back as 768.
  EXPECT_EQ(close_target("exit 3"), 3 << 8);  // system()'s status, as it came
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "warning: pipe close of \"exit 3\" failed ("),
            std::string::npos);
}

// The temporary file lives in TMP, whatever characters its name holds.
TEST_F(RedirectTest, TemporaryDirectoryMayHaveAnyName) {
  // The space, quote, semicolon and dollar sign would each break a shell command that held this
  // path unquoted.
  std::string odd = dir.path + "/a b'c;$x";
  ASSERT_EQ(mkdir(odd.c_str(), 0700), 0);
  setenv("TMP", odd.c_str(), 1);
  std::string result = path("got");
  std::string cmd = "cat > '" + result + "'";
  fputs("text\n", redir_stream(open_redir(N_out_command, cmd)));
  EXPECT_TRUE(pipe_files(odd).empty());
  EXPECT_EQ(lines_of(open_redir(N_in_command, "echo in")), std::vector<std::string>{"in"});
  close_all_redirs();
  EXPECT_EQ(contents(result), "text\n");
  EXPECT_TRUE(pipe_files(odd).empty());
}

TEST_F(RedirectTest, FatalErrorLeavesNoTemporaryFile) {
  EXPECT_EXIT(
      {
        fputs("never\n", redir_stream(open_redir(N_out_command, "cat")));
        fflush(nullptr);
        fatal_error("stop");
      },
      testing::ExitedWithCode(1), "fatal error: stop");
  EXPECT_TRUE(pipe_files(dir.path).empty());
}

TEST_F(RedirectTest, FailedCloseAtTheEndIsCounted) {
  open_redir(N_out_file, path("fine"));
  // /dev/full can be opened but refuses writes. The two bytes wait in the stream's buffer, so the
  // error shows at the close, and the other file closes well: one failure.
  fputs("x\n", redir_stream(open_redir(N_out_file, "/dev/full")));
  testing::internal::CaptureStderr();
  EXPECT_EQ(close_all_redirs(), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "warning: file close of \"/dev/full\" failed ("),
            std::string::npos);
}

// The hard limit drops too and an ordinary process cannot raise it again, so call this just in a
// child that is about to exit.
static void limit_descriptors(rlim_t n) {
  rlimit lim;
  lim.rlim_cur = lim.rlim_max = n;
  setrlimit(RLIMIT_NOFILE, &lim);
}

// With far more output files than descriptors, the oldest are closed and
// reopened where they were: every file ends up with all its lines.
static void write_many_files(const std::string &base) {
  // With the three standard streams open, at most 13 of the 40 files fit at once.
  limit_descriptors(16);
  const int files = 40, rounds = 5;
  for (int round = 0; round < rounds; round++)
    for (int i = 0; i < files; i++) {
      // Even files use ">", so a reopening that truncated would lose the lines of earlier rounds.
      redir *r = RedirectTest::open_redir(i % 2 ? N_out_append : N_out_file, base + std::to_string(i));
      fprintf(redir_stream(r), "%d.%d\n", i, round);
    }
  int failures = close_all_redirs();
  for (int i = 0; i < files; i++) {
    std::string want;
    for (int round = 0; round < rounds; round++)
      want += std::to_string(i) + "." + std::to_string(round) + "\n";
    if (RedirectTest::contents(base + std::to_string(i)) != want) {
      fprintf(stderr, "file %d wrong", i);
      exit(2);
    }
  }
  exit(failures);
}

TEST_F(RedirectTest, DescriptorExhaustionKeepsEveryLine) {
  EXPECT_EXIT(write_many_files(path("")), testing::ExitedWithCode(0), "");
}

// only output files give a descriptor back; inputs stay open
static void open_many_inputs(const temp_dir &dir) {
  for (int i = 0; i < 20; i++) dir.write(std::to_string(i).c_str(), "x\n");
  // At most nine descriptors remain beside the standard streams, too few for 20 inputs. Reaching
  // exit(0) would fail the test.
  limit_descriptors(12);
  for (int i = 0; i < 20; i++) RedirectTest::open_redir(N_in_file, dir.path + "/" + std::to_string(i));
  exit(0);
}

TEST_F(RedirectTest, NothingToCloseForADescriptor) {
  EXPECT_EXIT(open_many_inputs(dir), testing::ExitedWithCode(1),
              "fatal error: too many pipes or input files open");
}

}  // namespace
