// Process-wide state shared by every subsystem.
#include "main/globals.h"

// Gives the shared state its values from before start-up; run and init_special_vars then fill it
// in.
const char *invocation_name = "yawk";
size_t current_source_line = 0;
const char *current_source_file = nullptr;
std::vector<const char *> program_files;
// Starting at -1 lets each -f increment it to the index it pushes; still -1 after the options, the
// program is an operand.
long last_program_file = -1;
bool temp_program = false;
bool exit_pending = false;
int exit_status = 0;

node *FS_var, *NF_var, *RS_var, *NR_var, *FNR_var, *FILENAME_var, *OFS_var, *ORS_var, *OFMT_var,
    *RLENGTH_var, *RSTART_var, *SUBSEP_var, *IGNORECASE_var, *ENVIRON_var, *ARGV_var, *ARGC_var;
node *CONVFMT_var = nullptr;
