// Start-up and the main sequence: options, program source, parse, BEGIN, input, END, close, exit.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "interp/code.h"
#include "main/dialect.h"
#include "interp/interp.h"
#include "io/csv.h"
#include "io/fields.h"
#include "io/input.h"
#include "io/redirect.h"
#include "io/temp_files.h"
#include "main/globals.h"
#include "main/options.h"
#include "parse/lex.h"
#include "parse/parse.h"
#include "parse/symtab.h"
#include "regex/regex.h"
#include "value/chars.h"
#include "value/diag.h"
#include "value/node.h"
#include "value/value.h"

static const char version_line[] = "yawk version " YAWK_VERSION "\n";
static const char notice_text[] =
    ", an interpreter for the AWK language.\n"
    "Invoked as awk it keeps to the language without extensions.\n";

// interpreter threads get this much stack: deep programs recurse deeply
constexpr size_t INTERP_STACK = size_t(1) << 30;

static void write_usage(FILE *to) {
  fprintf(to, "usage: %s %s file ...\n       %s %s file ...\n", invocation_name,
          "[ -v ] [ -Ffs ] -f progfile [ -- ]", invocation_name, "[ -v ] [ -Ffs ] [ -- ] 'program'");
}

[[noreturn]] static void print_usage() {
  write_usage(stderr);
  exit(11);
}

struct help_line {
  const char *text;
  bool version_option;  // shown only where -V exists
};
constexpr help_line help_lines[] = {
    {"options:\n", false},
    {"  -F fs         the field separator FS (escapes decoded)\n", false},
    {"  -f progfile   read the program from progfile (repeatable; - is standard input)\n", false},
    {"  -v name=value assign value to the variable name before BEGIN\n", false},
    {"  -v            write the version line to standard error\n", false},
    {"  -V            write the version line and a notice to standard error\n", true},
    {"  --csv         read the input as CSV: quoted fields, records spanning lines\n", false},
    {"  --            end of the options\n", false},
    {"  --posix       the POSIX dialect (also chosen by POSIXLY_CORRECT in the environment)\n", false},
    {"  --version     write the version line and exit\n", false},
    {"  --help        write this text and exit\n", false},
};

// A long option other than --posix: --version and --help end the run at once, --csv is taken; the others are errors.
static void long_option(const char *name) {
  if (strcmp(name, "version") == 0) {
    fputs(version_line, stdout);
    exit(fflush(stdout) == 0 ? 0 : 1);
  }
  if (strcmp(name, "help") == 0) {
    write_usage(stdout);
    for (const help_line &line : help_lines)
      if (!line.version_option || rules.version_option) fputs(line.text, stdout);
    exit(fflush(stdout) == 0 ? 0 : 1);
  }
  if (strcmp(name, "csv") == 0) {
    csv_mode = true;
    return;
  }
  fprintf(stderr, "%s: unrecognized option `--%s'\n", invocation_name, name);
  print_usage();
}

static void print_notice() {
  fwrite(version_line, 1, strlen(version_line) - 1, stderr);
  fputs(notice_text, stderr);
  fflush(stderr);
}

// An assignment of the command line (-F, -v), made in order once the fields are ready.
struct early_assignment {
  bool field_separator;  // -F, else -v
  std::string name;
  const char *value;  // escapes not yet decoded
};

// -F: FS becomes the whole argument, decoded; "t" is a tab where the dialect says so.
// -v name=value: the variable gets the decoded value, which compares as a
// number where it looks like one, as a field does.
static void make_assignment(const early_assignment &a) {
  node *var = FS_var;
  const char *text = a.value;
  if (a.field_separator) {
    if (rules.dash_t_is_tab && strcmp(text, "t") == 0) text = "\\t";
  } else {
    const keyword *k = find_keyword(a.name.c_str());
    if (k != nullptr && !(k->not_in_strict && !rules.case_functions))
      fatal_error("-v: `%s' is a keyword, not a variable", a.name.c_str());
    var = variable_node(a.name.c_str());
  }
  operand value = assignment_value(text);
  put_value(get_lvalue(var, true), std::move(value));
}

// the program copy's name while a signal must remove it, else -1
static int program_copy_slot = -1;

// Create the temporary copy of the program operand exclusively, under an
// unpredictable name "<dir>/qx......".  Tries TMP (or "."), then, when TMP is
// unset, TMPDIR and /tmp.  Returns the open stream and sets name.
static FILE *create_program_file(std::string &name) {
  const char *tmp = getenv("TMP");
  std::string dirs[3];
  int ndirs = 0;
  dirs[ndirs++] = tmp ? tmp : ".";
  if (tmp == nullptr) {
    const char *tmpdir = getenv("TMPDIR");
    if (tmpdir && *tmpdir) dirs[ndirs++] = tmpdir;
    dirs[ndirs++] = "/tmp";
  }
  int first_errno = 0;
  // an ending signal waits until the name is remembered for removal
  sigset_t ending, old_mask;
  sigemptyset(&ending);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
  for (int i = 0; i < ndirs; i++) {
    std::string candidate = dirs[i] + "/qxXXXXXX";
    pthread_sigmask(SIG_BLOCK, &ending, &old_mask);
    int fd = mkstemp(candidate.data());  // exclusive, mode 0600
    if (fd >= 0) program_copy_slot = remember_temp_name(candidate.c_str());
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    if (fd >= 0) {
      FILE *f = fdopen(fd, "w");
      if (f != nullptr) {
        name = candidate;
        return f;
      }
      close(fd);
      unlink(candidate.c_str());
      forget_temp_name(program_copy_slot);
      program_copy_slot = -1;
    }
    if (first_errno == 0) first_errno = errno;
  }
  fatal_error("could not save source prog in temp file (%s)", strerror(first_errno));
}

static void save_program_operand(const char *text) {
  std::string name;
  FILE *f = create_program_file(name);
  size_t len = strlen(text);
  errno = 0;
  if (len == 0 || fwrite(text, len, 1, f) == 0) {
    int e = errno;
    fclose(f);
    unlink(name.c_str());
    forget_temp_name(program_copy_slot);
    fatal_error("could not write source program to temp file (%s)", strerror(e));
  }
  if (len == 0 || text[len - 1] != '\n') fputc('\n', f);
  if (fclose(f) != 0) {
    int e = errno;
    unlink(name.c_str());
    forget_temp_name(program_copy_slot);
    fatal_error("could not write source program to temp file (%s)", strerror(e));
  }
  program_files.push_back(strdup(name.c_str()));
  last_program_file = 0;
  temp_program = true;
}

struct run_args {
  int argc;
  char **argv;
};

// A descriptor 0-2 closed by the caller is pointed at /dev/null, so that the
// first file opened cannot pass for standard input or output.  Standard output
// gets it for reading only: writing to it fails, as to the closed descriptor.
static void plug_standard_descriptors() {
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 1) stdout_closed_by_caller = true;
    int null_fd = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}

// Interrupted, terminated or hung up: no temporary file stays behind, and the
// run ends as the signal would have ended it.
static void end_on_signal(int sig) {
  remove_remembered_temp_files();
  signal(sig, SIG_DFL);
  raise(sig);
}

static void catch_ending_signals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // a signal the caller ignores stays ignored
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = end_on_signal;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
  }
}

// memory a container of ours cannot get is reported as any allocation is
[[noreturn]] static void out_of_memory() {
  fatal_error("%s: %s: can't allocate memory (%s)", "new", "var", strerror(ENOMEM));
}

[[noreturn]] static void run(int argc, char **argv) {
  std::set_new_handler(out_of_memory);
  plug_standard_descriptors();
  catch_ending_signals();
  invocation_name = argv[0];
  if (argc < 2) print_usage();
  rx_set_syntax(99);
  init_null_string_node();
  init_special_vars();
  program_files.reserve(8);

  const char *base = strrchr(invocation_name, '/');
  base = base ? base + 1 : invocation_name;
  bool awk_name = strcmp(base, "awk") == 0;
  bool posix = getenv("POSIXLY_CORRECT") != nullptr;
  choose_dialect(awk_name, posix);
  const char *options = awk_name ? "F:f:v=" : "F:f:v=V";
  std::vector<early_assignment> assignments;
  int c;
  while ((c = scan_option(argc, argv, options)) != -1) {
    switch (c) {
      case 'F': assignments.push_back({true, "", optarg_}); break;
      case 'f':
        last_program_file++;
        program_files.push_back(optarg_);
        break;
      case 'v':
        if (optarg_ != nullptr) {
          const char *eq = strchr(optarg_, '=');
          assignments.push_back({false, std::string(optarg_, static_cast<size_t>(eq - optarg_)), eq + 1});
        } else {
          fprintf(stderr, "%s", version_line);
        }
        break;
      case LONG_OPTION:
        if (strcmp(optarg_, "posix") == 0)
          posix = true;
        else
          long_option(optarg_);
        break;
      case 'V': print_notice(); break;
      default: break;  // the scanner has spoken
    }
  }
  choose_dialect(awk_name, posix);
  choose_char_mode();
  if (!rules.filename_in_begin) {
    put_value(get_lvalue(FILENAME_var, true), operand());
  }
  if (rules.convfmt) CONVFMT_var = install_var("CONVFMT", new_string("%.6g", 4));
  // where IGNORECASE means nothing it is a name like any other, uninitialized
  if (!rules.preset_ignorecase) {
    put_value(get_lvalue(IGNORECASE_var, true), operand());
    IGNORECASE_var = nullptr;
  }
  if (last_program_file == -1) {
    if (optind_ >= argc) print_usage();
    save_program_operand(argv[optind_]);
    optind_++;
  }
  init_argv(optind_, argc, argv, invocation_name);

  int parsed = parse_program();
  forget_temp_name(program_copy_slot);  // the copy is gone once read
  program_copy_slot = -1;
  if (parsed != 0 || syntax_error_count != 0) exit(1);
  compile_program();
  init_fields();
  for (const early_assignment &a : assignments) make_assignment(a);
  if (begin_rules) exec_stmt(begin_rules);
  if (!exit_pending && (main_rules || end_rules)) process_input();
  if (end_rules) exec_stmt(end_rules);
  int failures = close_all_redirs();
  int status = exit_status;
  // output lost on standard output is a failure too, not a silent success
  if (fflush(stdout) != 0 || ferror(stdout)) {
    current_source_line = 0;
    current_source_file = nullptr;
    standard_output_failed(errno);
  }
  failures += deferred_failures;
  if (failures != 0 && status == 0) status = 1;
  exit(status);
}

static void *run_thread(void *p) {
  run_args *a = static_cast<run_args *>(p);
  run(a->argc, a->argv);
}

int main(int argc, char **argv) {
  // the whole run happens on a thread with a large stack; exit() ends the process
  run_args args{argc, argv};
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, INTERP_STACK) == 0 &&
      pthread_create(&thread, &attr, run_thread, &args) == 0) {
    pthread_join(thread, nullptr);
    return 0;
  }
  run(argc, argv);  // no thread to be had: run here
}
