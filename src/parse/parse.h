// The parser's entry point and the rule lists it produces.
#ifndef YAWK_PARSE_PARSE_H
#define YAWK_PARSE_PARSE_H

#include <cstddef>

struct node;

// the rule lists (chains of N_rule_chain cells), null when absent
extern node *begin_rules;
extern node *main_rules;
extern node *end_rules;

// syntax errors counted without ending the parse (BEGIN/END without an action)
extern int syntax_error_count;

// the program line the lexer is on (counts across all sources)
extern size_t program_line;

// Parse the whole program from program_files.  Returns 0 when accepted; a
// syntax error ends the run with status 1 and does not return.
int parse_program();

// A node from newnode stamped with the program line (and file, when there are
// three or more program files and none is the command-line program).
node *new_parse_node(int kind);

// new_parse_node with left and right set.
node *build_node(node *left, int kind, node *right);

#endif
