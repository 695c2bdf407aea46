// Process-wide state shared by every subsystem: mode, names, positions and special-variable handles.
#ifndef YAWK_MAIN_GLOBALS_H
#define YAWK_MAIN_GLOBALS_H

#include <cstddef>
#include <vector>

struct node;

// the first argument word, exactly as typed
extern const char *invocation_name;

// the position in the program being executed (0 and null before execution)
extern size_t current_source_line;
extern const char *current_source_file;

// the program sources in order (-f files, or the temporary copy of the program operand)
extern std::vector<const char *> program_files;
// index of the last entry of program_files, -1 when there is none
extern long last_program_file;
// set when program_files[0] is the temporary copy of the program operand
extern bool temp_program;

// set by the exit statement; the status to exit with
extern bool exit_pending;
extern int exit_status;

// handles of the special variables (N_variable nodes), installed by
// init_special_vars; null before that
extern node *FS_var, *NF_var, *RS_var, *NR_var, *FNR_var, *FILENAME_var, *OFS_var, *ORS_var,
    *OFMT_var, *RLENGTH_var, *RSTART_var, *SUBSEP_var, *IGNORECASE_var, *ENVIRON_var, *ARGV_var,
    *ARGC_var;
// CONVFMT, where the dialect has it; null otherwise
extern node *CONVFMT_var;

#endif
