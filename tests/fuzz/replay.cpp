// Runs a fuzz target over files and directories of saved cases, for builds without the fuzzing engine.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Gathers the files named by the arguments, directories included, and passes the bytes of each to
// the linked fuzz target in one process. The target's initializer runs once, before any case.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size);

static void collect(const std::string &path, std::vector<std::string> &files) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    perror(path.c_str());
    return;
  }
  if (!S_ISDIR(st.st_mode)) {
    files.push_back(path);
    return;
  }
  DIR *d = opendir(path.c_str());
  if (d == nullptr) return;
  // Skipping names with a leading dot also skips "." and "..", which would recurse without end.
  while (dirent *e = readdir(d))
    if (e->d_name[0] != '.') collect(path + "/" + e->d_name, files);
  closedir(d);
}

int main(int argc, char **argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) collect(argv[i], files);
  // readdir promises no order; sorting makes runs repeatable.
  std::sort(files.begin(), files.end());
  // A mistyped path thus fails instead of passing with nothing run.
  if (files.empty()) {
    fprintf(stderr, "no cases found\n");
    return 1;
  }
  for (const std::string &f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Printed before the run, so if the target aborts, the last name shown is the failing case.
    fprintf(stderr, "case %s\n", f.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  }
  printf("%zu cases ran\n", files.size());
  return 0;
}
