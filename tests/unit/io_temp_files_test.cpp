// Unit tests of the temporary files: where they go, that their names are gone, that a signal removes them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "io/temp_files.h"
#include "io_test_support.h"

namespace {

// The environment variables a test changes, put back afterwards.
struct saved_env {
  std::string name, value;
  bool had;
  explicit saved_env(const char *n) : name(n) {
    const char *v = getenv(n);
    had = v != nullptr;
    if (had) value = v;
  }
  ~saved_env() {
    if (had)
      setenv(name.c_str(), value.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// the directory an open descriptor's (removed) file was made in
std::string directory_of(int fd) {
  char link[4096];
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
  if (n < 0) return "?";
  std::string target(link, static_cast<size_t>(n));
  EXPECT_NE(target.find(" (deleted)"), std::string::npos) << target;
  return target.substr(0, target.rfind('/'));
}

TEST(TempFiles, DirectoriesAreTriedInOrderAndNamesRemovedAtOnce) {
  saved_env tmp("TMP"), tmpdir("TMPDIR");
  temp_dir a, b;
  struct {
    const char *tmp, *tmpdir;
    std::string want;
  } cases[] = {
      {a.path.c_str(), b.path.c_str(), a.path},
      {"", b.path.c_str(), b.path},             // empty is unset
      {"/proc", b.path.c_str(), b.path},        // cannot take a file, even for root
      {"/no/such/dir", "/proc", "/tmp"},
      {nullptr, nullptr, "/tmp"},
  };
  for (const auto &c : cases) {
    if (c.tmp) setenv("TMP", c.tmp, 1); else unsetenv("TMP");
    if (c.tmpdir) setenv("TMPDIR", c.tmpdir, 1); else unsetenv("TMPDIR");
    int fd = make_unnamed_temp_file("pip");
    ASSERT_GE(fd, 0) << (c.tmp ? c.tmp : "(unset)");
    EXPECT_EQ(directory_of(fd), c.want) << (c.tmp ? c.tmp : "(unset)");
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_nlink, 0u);
    close(fd);
  }
}

TEST(TempFiles, RememberedNamesAreRemovedAndForgottenOnesKept) {
  temp_dir d;
  std::string kept = d.write("kept", "k"), removed = d.write("removed", "r");
  int slot_kept = remember_temp_name(kept.c_str());
  int slot_removed = remember_temp_name(removed.c_str());
  ASSERT_GE(slot_kept, 0);
  ASSERT_GE(slot_removed, 0);
  forget_temp_name(slot_kept);
  remove_remembered_temp_files();
  EXPECT_EQ(access(kept.c_str(), F_OK), 0);
  EXPECT_NE(access(removed.c_str(), F_OK), 0);
  forget_temp_name(slot_removed);
}

}  // namespace
