// The parser's entry point, the tree builders and the shapes of the syntax trees.
#ifndef YAWK_PARSE_PARSE_H
#define YAWK_PARSE_PARSE_H

#include <cstddef>

#include "value/node.h"

// The rule lists: null, a single N_rule, or (from the second rule on) a chain
// of N_rule_chain cells [rule ; next].  Consumers accept both shapes.
extern node *begin_rules;
extern node *main_rules;
extern node *end_rules;

// The next rule of a rule list, moving cell on; null at its end.  Walks both
// shapes: for (node *cell = list, *rule; (rule = next_rule(cell)) != nullptr;)
inline node *next_rule(node *&cell) {
  while (cell != nullptr) {
    node *rule = cell;
    cell = nullptr;
    if (rule->kind == N_rule_chain) {
      cell = rule->right;
      rule = rule->left;
      if (rule == nullptr) continue;
    }
    return rule;
  }
  return nullptr;
}

// syntax errors counted without ending the parse (BEGIN/END without an action)
extern int syntax_error_count;

// the program line the lexer is on, within the source being read (starts at 1)
extern size_t program_line;

// Parse the whole program from program_files.  Returns 0 when accepted; a
// syntax error ends the run with status 1 and does not return.  Starts the
// lexer afresh and empties the three rule lists first.
int parse_program();

// Report a syntax error: "syntax error near line %d:" with the line being
// scanned, a marker line under the lexer's position (tabs kept), then the
// message; ends the process with status 1.  At the end of the text the last
// line read is the context, the marker just past its end.  In a -f file the
// program-position line names the file and the line.
[[noreturn]] void syntax_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A message of the parser (no label, parsing goes on), with the program
// position of a -f file as syntax_error gives it.
void parse_message(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A node from newnode stamped with the program line (source_line) and, when
// the program comes from -f files, the name of the file being read
// (source_file; null for the command-line program).
node *new_parse_node(int kind);

// new_parse_node with left and right set.
node *build_node(node *left, int kind, node *right);

// An N_range over pair (an N_pattern_pair), outside the range.
node *new_range_node(node *pair);

// An N_none holder whose header points at a new for_header {init, cond, incr}.
node *make_for_loop(node *init, node *cond, node *incr);

// Store item in the right slot of the last node of list (following right
// slots from list); returns list.
node *list_append(node *list, node *item);

/* The trees, [left ; right] per node; "-" is null.  Every node below is
   stamped (source_line, source_file) unless said otherwise.  An expression
   slot may hold a bare N_value constant or a symbol (N_variable, N_param,
   N_function_def...), which are not stamped.

   Lists
     statement list     one statement, or N_stmt_chain [stmt ; next] cells; a
                        cell's stmt may be null (an empty statement) or itself
                        an N_stmt_chain (a nested block)
     expression list    N_expr_chain [expr ; next], always cells, even for one
     rule               N_rule [pattern or - ; action or -]; action - prints
                        the record, an N_none [- ; -] action does nothing
     pattern            expression, or N_range whose pair is
                        N_pattern_pair [start ; end]
     bare regex         N_regex_match [N_field_ref [0 ; -] ; N_regex_const]:
                        a regex literal where a value stands, in patterns
                        and expressions alike

   Statements
     N_if [cond ; N_branch_pair [then ; else or -]]
     N_while [cond ; body]          N_do [cond ; body]
     N_for [body ; holder]          holder: N_none, header
                                    {init, cond or -, incr}, each may be -
     N_for_in [body ; holder]       header {variable, -, array}: the symbols of
                                    the two names
     N_break, N_continue, N_next, N_nextfile  [- ; -]
     N_exit [expr or - ; -]         N_return [expr or - ; -]
     N_delete [array symbol ; expression list, or - for the whole array]
     N_print / N_printf [expression list or - ; redirection or -]
                        redirection: N_out_file / N_out_append /
                        N_out_command [target ; -]
     an expression      the expression node itself

   Expressions
     constants          N_value (new_number; new_string, escapes decoded)
     variable           the symbol node; N_element_ref [array symbol ;
                        subscript expression list]; N_field_ref [expr ; -]
     N_store, N_store_add ... N_store_power [lvalue ; expr]
     N_add ... N_power, N_concatenate, N_logical_and, N_logical_or,
     N_cmp_* [left ; right]
     N_negate [expr ; -]; unary plus builds no node; N_logical_not [expr ; -]
     N_pre_inc, N_pre_dec, N_post_inc, N_post_dec [lvalue ; -]
     N_regex_match / N_regex_nomatch [expr ; N_regex_const or expression]
     N_regex_const      regex_text = its text between the slashes (own copy),
                        pattern = compiled with no case folding, fold_state
                        (the folding byte) 0
     N_conditional [cond ; N_branch_pair [if true ; if false]]
     N_membership [array symbol ; subscripts]: an expression list for
                        "(a, b) in x", the bare expression for "k in x"
                        (including "(k) in x")
     N_getline [lvalue or - ; - or N_in_file [target ; -] or
                        N_in_command [command ; -]]
     N_builtin_call     args = expression list or -, routine = the built-in;
                        split's third argument may be an N_regex_const
     N_sub / N_gsub [expression list (replacement, target...) ;
                        N_regex_const or expression]
     N_match_call [string ; N_regex_const or expression]
     N_user_call [expression list or - ; N_value holding the name]

   Functions (symbol table): N_function_def [header list ; body], the header
   list being N_param nodes linked through next_param: first the function's
   own name (param_slot = the parameter count), then each parameter with
   slots 0, 1, ...; parameter nodes lose their names when the definition
   ends.  Inside the body a parameter name resolves to its N_param. */

#endif
