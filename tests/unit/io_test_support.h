// Shared set-up of the input and field tests: private special variables and files.
#ifndef YAWK_TESTS_IO_TEST_SUPPORT_H
#define YAWK_TESTS_IO_TEST_SUPPORT_H

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/globals.h"
#include "value/node.h"
#include "value/value.h"

// Gives every special variable the input code reads a holder of its own for
// the life of the object, restoring the previous handles afterwards.
struct io_vars {
  node holders[9]{};
  node **handles[9] = {&FS_var, &NF_var, &RS_var,  &NR_var,        &FNR_var,
                       &OFS_var, &FILENAME_var, &IGNORECASE_var, &OFMT_var};
  node *saved[9]{};
  io_vars() {
    if (null_string_node == nullptr) init_null_string_node();
    for (int i = 0; i < 9; i++) {
      saved[i] = *handles[i];
      holders[i].kind = N_variable;
      *handles[i] = &holders[i];
    }
    set(FS_var, " ");
    NF_var->held_value = new_number(-1);
    set(RS_var, "\n");
    NR_var->held_value = new_number(0);
    FNR_var->held_value = new_number(0);
    set(OFS_var, " ");
    set(FILENAME_var, "-");
    IGNORECASE_var->held_value = new_number(0);
    set(OFMT_var, "%.6g");
  }
  ~io_vars() {
    for (int i = 0; i < 9; i++) *handles[i] = saved[i];
  }
  static void set(node *var, const char *text) { var->held_value = new_string(text, strlen(text)); }
  static void set(node *var, const std::string &text) {
    var->held_value = new_string(text.data(), text.size());
  }
  static double number(node *var) { return number_of(var->held_value); }
};

// A file in a fresh temporary directory, removed with it.
struct temp_dir {
  std::string path;
  temp_dir() {
    char tmpl[] = "/tmp/yawk-io-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~temp_dir() { system(("rm -rf '" + path + "'").c_str()); }
  std::string write(const char *name, const std::string &data) const {
    std::string file = path + "/" + name;
    FILE *f = fopen(file.c_str(), "wb");
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
    return file;
  }
};

#endif
