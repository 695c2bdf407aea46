/* The grammar of the AWK language and the syntax trees its reductions build. */

%code requires {
#include "value/node.h"
// the lexer hands each token's value over in token_value
#define yylval token_value
}

%code {
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "builtin/builtin.h"
#include "main/dialect.h"
#include "parse/lex.h"
#include "parse/parse.h"
#include "parse/symtab.h"
#include "regex/regex.h"
#include "value/diag.h"
#include "value/value.h"

node *begin_rules = nullptr;
node *main_rules = nullptr;
node *end_rules = nullptr;

static void yyerror(const char *msg);

// Add rule to a rule list: a lone rule first, a chain of cells from the second on.
static node *add_rule(node *list, node *rule) {
  if (rule == nullptr) return list;
  if (list == nullptr) return rule;
  if (list->kind != N_rule_chain) list = build_node(list, N_rule_chain, nullptr);
  return list_append(list, build_node(rule, N_rule_chain, nullptr));
}

static node *add_statement(node *seq, node *stmt) {
  if (seq == nullptr) return stmt;
  if (seq->kind != N_stmt_chain) seq = build_node(seq, N_stmt_chain, nullptr);
  return list_append(seq, build_node(stmt, N_stmt_chain, nullptr));
}

// +x: the operand itself, or where the dialect says so its number (-(-x))
static node *unary_plus(node *operand) {
  if (!rules.unary_plus_numeric) return operand;
  return build_node(build_node(operand, N_negate, nullptr), N_negate, nullptr);
}

// the symbol of a name the lexer handed over; the text is not kept
static node *variable_of(char *name) {
  node *v = variable_node(name);
  free(name);
  return v;
}

// the matches of the record that stand for a regex literal used as a value
static std::unordered_set<node *> bare_regexes;

// A regex literal where a value is wanted: the record matched against it.
static node *bare_regex(node *re) {
  node *n = build_node(build_node(new_number(0), N_field_ref, nullptr), N_regex_match, re);
  bare_regexes.insert(n);
  return n;
}

// Where a pattern is wanted, a regex literal (parenthesised or not) is the
// pattern itself, not the record's match against it.
static node *pattern_operand(node *expr) {
  return bare_regexes.count(expr) != 0 ? expr->right : expr;
}

// split's separator: a regex literal as third argument is the pattern itself
static void take_split_pattern(node *args) {
  if (args == nullptr || args->right == nullptr || args->right->right == nullptr) return;
  node *third = args->right->right;
  third->left = pattern_operand(third->left);
}

static node *regex_constant(const char *text, size_t len) {
  node *n = build_node(nullptr, N_regex_const, nullptr);
  n->pattern = regex_from_text(text, len, false);
  n->fold_state = 0;
  n->regex_text = static_cast<char *>(alloc_or_die(len + 1, "regexp"));
  memcpy(n->regex_text, text, len);
  n->regex_text[len] = '\0';
  return n;
}

static node *builtin_call(node *args, builtin_fn routine) {
  node *n = build_node(args, N_builtin_call, nullptr);
  n->routine = routine;
  return n;
}

static node *user_call(char *name, node *args) {
  node *n = build_node(args, N_user_call, new_string(name, strlen(name)));
  free(name);
  return n;
}

static node *empty_action() { return build_node(nullptr, N_none, nullptr); }
}

%union {
  int kind;            // a node kind
  double number;
  char *text;          // a name (heap copy) or a literal's text
  builtin_fn routine;  // a built-in function
  node *tree;
}

/* the named tokens, numbered from 258 in this order */
%token <text> FUNC_CALL NAME REGEXP YSTRING
%token ERROR INCDEC
%token <number> NUMBER
%token <kind> RELOP APPEND_OP ASSIGNOP MATCHOP NEWLINE CONCAT_OP
%token <kind> LEX_BEGIN LEX_END LEX_IF LEX_ELSE LEX_RETURN LEX_DELETE LEX_WHILE LEX_DO
%token <kind> LEX_FOR LEX_BREAK LEX_CONTINUE LEX_PRINT LEX_PRINTF LEX_NEXT LEX_EXIT
%token <kind> LEX_FUNCTION LEX_GETLINE LEX_SUB LEX_MATCH LEX_IN LEX_AND LEX_OR
%token <kind> INCREMENT DECREMENT
%token <routine> LEX_BUILTIN
%token UNARY
%token <kind> LEX_NEXTFILE DIVIDE_ASSIGN MATCH_SLASH
/* "in" where it binds looser than the comparisons and matches */
%token <kind> LEX_IN_LOW

/* lowest first */
%right ASSIGNOP DIVIDE_ASSIGN
%right '?' ':'
%left LEX_OR
%left LEX_AND
%left LEX_GETLINE NUMBER FUNC_CALL LEX_BUILTIN LEX_SUB LEX_MATCH
%left LEX_IN_LOW
%nonassoc MATCHOP
%nonassoc RELOP '<' '>' '|' APPEND_OP
%left NAME YSTRING '(' ')'
%left LEX_IN CONCAT_OP
%left '+' '-'
%left '*' '/' '%'
%right '!' UNARY
%right '^'
%left INCREMENT DECREMENT
%left '$'

/* the conflicts decided by shifting: else after if (1); "<" after getline
   (1); ")" after one parenthesised expression (1); "+" and "-" after an
   operand of expr and of print_expr (4); "++" and "--" after an lvalue (6);
   NAME and "$" after getline, plain, piped and in a print list (6); and,
   since a regex literal may stand as an operand, the readings that keep
   what programs meant before: "/" after an operand of expr and of print_expr
   divides (2), "/=" after an lvalue assigns (2), "&&" and "||" after a
   pattern's leading regex literal take the rest of the pattern (2), and
   the literal that follows "sub(" and the second argument of match is the
   pattern (2) */
%expect 27
%expect-rr 0

%type <tree> rules program_rule function_header function_block maybe_params params
%type <tree> rule_pattern pattern_expr regex_literal match_regex action_block stmt_seq stmt
%type <tree> if_stmt maybe_input_redirect maybe_output_redirect maybe_expr maybe_print_list
%type <tree> print_list maybe_expr_list expr_list expr print_expr arith_expr maybe_lvalue lvalue
%type <text> defined_name
%type <kind> print_keyword

%start start

%%

start
  : maybe_newlines rules { main_rules = $2; }
  ;

rules
  : program_rule { $$ = $1; }
  | rules program_rule { $$ = add_rule($1, $2); }
  ;

program_rule
  : LEX_BEGIN action_block
      { begin_rules = add_rule(begin_rules, build_node(nullptr, N_rule, $2)); $$ = nullptr; }
  | LEX_END action_block
      { end_rules = add_rule(end_rules, build_node(nullptr, N_rule, $2)); $$ = nullptr; }
  | LEX_BEGIN terminator
      {
        parse_message("error near line %zu: BEGIN blocks must have an action part", program_line);
        syntax_error_count++;
        $$ = nullptr;
      }
  | LEX_END terminator
      {
        parse_message("error near line %zu: END blocks must have an action part", program_line);
        syntax_error_count++;
        $$ = nullptr;
      }
  | rule_pattern action_block { $$ = build_node($1, N_rule, $2); }
  | action_block { $$ = build_node(nullptr, N_rule, $1); }
  | rule_pattern terminator { $$ = build_node($1, N_rule, nullptr); }
  | function_header function_block { define_function($1, $2); $$ = nullptr; }
  ;

defined_name
  : NAME { $$ = $1; }
  | FUNC_CALL { $$ = $1; }
  ;

header_begin
  : %empty { next_param_slot = 0; }
  ;

function_header
  : LEX_FUNCTION header_begin defined_name '(' maybe_params close_paren maybe_newlines
      { $$ = list_append(declare_function_name($3), $5); }
  ;

function_block
  : open_brace stmt_seq close_brace maybe_semicolon { $$ = $2; }
  | open_brace close_brace maybe_semicolon { $$ = nullptr; }  // an empty body does nothing
  ;

maybe_params
  : %empty { $$ = nullptr; }
  | params { $$ = $1; }
  ;

params
  : NAME { $$ = declare_parameter($1); }
  | params list_comma NAME { $$ = list_append($1, declare_parameter($3)); }
  ;

rule_pattern
  : pattern_expr { $$ = $1; }
  | pattern_expr list_comma pattern_expr
      { $$ = new_range_node(build_node($1, N_pattern_pair, $3)); }
  ;

// A pattern that starts with a regex literal and "&&" or "||" takes the whole
// rest of the pattern as the right operand, whatever operators follow.
pattern_expr
  : expr { $$ = $1; }
  | regex_literal LEX_AND pattern_expr { $$ = build_node(bare_regex($1), N_logical_and, $3); }
  | regex_literal LEX_OR pattern_expr { $$ = build_node(bare_regex($1), N_logical_or, $3); }
  ;

regex_start
  : %empty { regex_wanted = true; }
  ;

regex_literal
  : '/' regex_start REGEXP '/'
      {
        regex_wanted = false;
        $$ = regex_constant(regex_text, regex_text_length);
      }
  | DIVIDE_ASSIGN regex_start REGEXP '/'
      {
        // the lexer read "/=": the literal starts with "="
        regex_wanted = false;
        std::string text = "=";
        text.append(regex_text, regex_text_length);
        $$ = regex_constant(text.data(), text.size());
      }
  ;

// the literal right after "~" or "!~", where a "/" can only open one
match_regex
  : MATCH_SLASH regex_start REGEXP '/'
      {
        regex_wanted = false;
        $$ = regex_constant(regex_text, regex_text_length);
      }
  ;

action_block
  : open_brace close_brace maybe_semicolon { $$ = empty_action(); }
  | open_brace stmt_seq close_brace maybe_semicolon { $$ = $2 ? $2 : empty_action(); }
  ;

stmt_seq
  : stmt { $$ = $1; }
  | stmt_seq stmt { $$ = add_statement($1, $2); }
  ;

terminator
  : newlines
  | semicolon maybe_newlines
  ;

stmt
  : semicolon maybe_newlines { $$ = nullptr; }
  | open_brace stmt_seq close_brace { $$ = $2; }
  | open_brace close_brace { $$ = nullptr; }  // an empty block is an empty statement
  | if_stmt { $$ = $1; }
  | LEX_WHILE '(' expr close_paren maybe_newlines stmt { $$ = build_node($3, N_while, $6); }
  | LEX_DO maybe_newlines stmt LEX_WHILE '(' expr close_paren maybe_newlines
      { $$ = build_node($6, N_do, $3); }
  | LEX_FOR '(' NAME in_keyword NAME close_paren maybe_newlines stmt
      {
        node *var = variable_of($3);
        $$ = build_node($8, N_for_in, make_for_loop(var, nullptr, variable_of($5)));
      }
  | LEX_FOR '(' maybe_expr for_semicolon expr for_semicolon maybe_expr close_paren maybe_newlines stmt
      { $$ = build_node($10, N_for, make_for_loop($3, $5, $7)); }
  | LEX_FOR '(' maybe_expr for_semicolon for_semicolon maybe_expr close_paren maybe_newlines stmt
      { $$ = build_node($9, N_for, make_for_loop($3, nullptr, $6)); }
  | LEX_BREAK terminator { $$ = build_node(nullptr, N_break, nullptr); }
  | LEX_CONTINUE terminator { $$ = build_node(nullptr, N_continue, nullptr); }
  | print_keyword '(' expr_list close_paren maybe_output_redirect terminator
      { $$ = build_node($3, $1, $5); }
  | print_keyword maybe_print_list maybe_output_redirect terminator
      { $$ = build_node($2, $1, $3); }
  | LEX_NEXT terminator { $$ = build_node(nullptr, N_next, nullptr); }
  | LEX_NEXTFILE terminator { $$ = build_node(nullptr, N_nextfile, nullptr); }
  | LEX_EXIT maybe_expr terminator { $$ = build_node($2, N_exit, nullptr); }
  | LEX_RETURN maybe_expr terminator { $$ = build_node($2, N_return, nullptr); }
  | LEX_DELETE NAME '[' expr_list ']' terminator
      { $$ = build_node(variable_of($2), N_delete, $4); }
  | LEX_DELETE NAME terminator { $$ = build_node(variable_of($2), N_delete, nullptr); }
  | expr terminator { $$ = $1; }
  ;

print_keyword
  : LEX_PRINT { $$ = $1; }
  | LEX_PRINTF { $$ = $1; }
  ;

if_stmt
  : LEX_IF '(' expr close_paren maybe_newlines stmt
      { $$ = build_node($3, N_if, build_node($6, N_branch_pair, nullptr)); }
  | LEX_IF '(' expr close_paren maybe_newlines stmt LEX_ELSE maybe_newlines stmt
      { $$ = build_node($3, N_if, build_node($6, N_branch_pair, $9)); }
  ;

maybe_input_redirect
  : %empty { $$ = nullptr; }
  | '<' arith_expr { $$ = build_node($2, N_in_file, nullptr); }
  ;

maybe_output_redirect
  : %empty { $$ = nullptr; }
  | '>' arith_expr { $$ = build_node($2, N_out_file, nullptr); }
  | APPEND_OP arith_expr { $$ = build_node($2, N_out_append, nullptr); }
  | '|' arith_expr { $$ = build_node($2, N_out_command, nullptr); }
  ;

maybe_expr
  : %empty { $$ = nullptr; }
  | expr { $$ = $1; }
  ;

maybe_print_list
  : %empty { $$ = nullptr; }
  | print_list { $$ = $1; }
  ;

print_list
  : print_expr { $$ = build_node($1, N_expr_chain, nullptr); }
  | print_list list_comma print_expr
      { $$ = list_append($1, build_node($3, N_expr_chain, nullptr)); }
  ;

maybe_expr_list
  : %empty { $$ = nullptr; }
  | expr_list { $$ = $1; }
  ;

expr_list
  : expr { $$ = build_node($1, N_expr_chain, nullptr); }
  | expr_list list_comma expr { $$ = list_append($1, build_node($3, N_expr_chain, nullptr)); }
  ;

expr
  : lvalue ASSIGNOP expr { $$ = build_node($1, $2, $3); }
  | lvalue DIVIDE_ASSIGN expr { $$ = build_node($1, $2, $3); }
  | '(' expr_list close_paren LEX_IN NAME { $$ = build_node(variable_of($5), N_membership, $2); }
  | '(' expr_list close_paren LEX_IN_LOW NAME %prec LEX_IN_LOW
      { $$ = build_node(variable_of($5), N_membership, $2); }
  | expr '|' LEX_GETLINE maybe_lvalue
      { $$ = build_node($4, N_getline, build_node($1, N_in_command, nullptr)); }
  | LEX_GETLINE maybe_lvalue maybe_input_redirect { $$ = build_node($2, N_getline, $3); }
  | expr LEX_AND expr { $$ = build_node($1, N_logical_and, $3); }
  | expr LEX_OR expr { $$ = build_node($1, N_logical_or, $3); }
  | expr MATCHOP match_regex { $$ = build_node($1, $2, $3); }
  | expr MATCHOP expr { $$ = build_node($1, $2, pattern_operand($3)); }
  | expr LEX_IN NAME { $$ = build_node(variable_of($3), N_membership, $1); }
  | expr LEX_IN_LOW NAME %prec LEX_IN_LOW { $$ = build_node(variable_of($3), N_membership, $1); }
  | expr RELOP expr { $$ = build_node($1, $2, $3); }
  | expr '<' expr { $$ = build_node($1, N_cmp_lt, $3); }
  | expr '>' expr { $$ = build_node($1, N_cmp_gt, $3); }
  | expr '?' expr ':' expr { $$ = build_node($1, N_conditional, build_node($3, N_branch_pair, $5)); }
  | expr expr %prec CONCAT_OP { $$ = build_node($1, N_concatenate, $2); }
  | arith_expr { $$ = $1; }
  ;

print_expr
  : lvalue ASSIGNOP print_expr { $$ = build_node($1, $2, $3); }
  | lvalue DIVIDE_ASSIGN print_expr { $$ = build_node($1, $2, $3); }
  | print_expr LEX_AND print_expr { $$ = build_node($1, N_logical_and, $3); }
  | print_expr LEX_OR print_expr { $$ = build_node($1, N_logical_or, $3); }
  | LEX_GETLINE maybe_lvalue maybe_input_redirect { $$ = build_node($2, N_getline, $3); }
  | print_expr MATCHOP match_regex { $$ = build_node($1, $2, $3); }
  | print_expr MATCHOP print_expr { $$ = build_node($1, $2, pattern_operand($3)); }
  | print_expr LEX_IN NAME { $$ = build_node(variable_of($3), N_membership, $1); }
  | print_expr LEX_IN_LOW NAME %prec LEX_IN_LOW
      { $$ = build_node(variable_of($3), N_membership, $1); }
  | print_expr RELOP print_expr { $$ = build_node($1, $2, $3); }
  | print_expr '?' print_expr ':' print_expr
      { $$ = build_node($1, N_conditional, build_node($3, N_branch_pair, $5)); }
  | print_expr print_expr %prec CONCAT_OP { $$ = build_node($1, N_concatenate, $2); }
  | arith_expr { $$ = $1; }
  ;

arith_expr
  : '!' arith_expr { $$ = build_node($2, N_logical_not, nullptr); }
  | '(' expr close_paren { $$ = $2; }
  | LEX_BUILTIN '(' maybe_expr_list close_paren
      {
        if ($1 == do_split) take_split_pattern($3);
        $$ = builtin_call($3, $1);
      }
  | LEX_BUILTIN { $$ = builtin_call(nullptr, $1); }
  | LEX_SUB '(' regex_literal list_comma expr_list close_paren { $$ = build_node($5, $1, $3); }
  | LEX_SUB '(' expr list_comma expr_list close_paren
      { $$ = build_node($5, $1, pattern_operand($3)); }
  | LEX_MATCH '(' expr list_comma regex_literal close_paren
      { $$ = build_node($3, N_match_call, $5); }
  | LEX_MATCH '(' expr list_comma expr close_paren
      { $$ = build_node($3, N_match_call, pattern_operand($5)); }
  | FUNC_CALL '(' maybe_expr_list close_paren { $$ = user_call($1, $3); }
  | INCREMENT lvalue { $$ = build_node($2, N_pre_inc, nullptr); }
  | DECREMENT lvalue { $$ = build_node($2, N_pre_dec, nullptr); }
  | lvalue INCREMENT { $$ = build_node($1, N_post_inc, nullptr); }
  | lvalue DECREMENT { $$ = build_node($1, N_post_dec, nullptr); }
  | lvalue { $$ = $1; }
  | NUMBER { $$ = new_number($1); }
  | YSTRING { $$ = new_string($1, DECODE_CONSTANT); }
  | regex_literal { $$ = bare_regex($1); }
  | arith_expr '^' arith_expr { $$ = build_node($1, N_power, $3); }
  | arith_expr '*' arith_expr { $$ = build_node($1, N_multiply, $3); }
  | arith_expr '/' arith_expr { $$ = build_node($1, N_divide, $3); }
  | arith_expr '%' arith_expr { $$ = build_node($1, N_remainder, $3); }
  | arith_expr '+' arith_expr { $$ = build_node($1, N_add, $3); }
  | arith_expr '-' arith_expr { $$ = build_node($1, N_subtract, $3); }
  | '-' arith_expr %prec UNARY { $$ = build_node($2, N_negate, nullptr); }
  | '+' arith_expr %prec UNARY { $$ = unary_plus($2); }
  ;

// the "in" of for (k in a), whichever way the dialect binds it
in_keyword
  : LEX_IN
  | LEX_IN_LOW
  ;

maybe_lvalue
  : %empty { $$ = nullptr; }
  | lvalue { $$ = $1; }
  ;

lvalue
  // lowest precedence: its one conflict, for ( NAME in, is decided by shifting the "in"
  : NAME %prec ASSIGNOP { $$ = variable_of($1); }
  | NAME '[' expr_list ']' { $$ = build_node(variable_of($1), N_element_ref, $3); }
  | '$' arith_expr { $$ = build_node($2, N_field_ref, nullptr); }
  ;

newlines
  : NEWLINE
  | newlines NEWLINE
  ;

maybe_newlines
  : %empty
  | newlines
  ;

open_brace
  : '{' maybe_newlines
  ;

close_brace
  : '}' maybe_newlines
  ;

close_paren
  : ')'
  ;

// after an action: newlines may follow the semicolon before the next rule
maybe_semicolon
  : %empty
  | semicolon maybe_newlines
  ;

for_semicolon
  : semicolon maybe_newlines
  ;

semicolon
  : ';'
  ;

list_comma
  : ',' maybe_newlines
  ;

%%

static void yyerror(const char *msg) {
  if (strcmp(msg, "memory exhausted") == 0) syntax_error("parser stack overflow");
  syntax_error("parse error");
}

int parse_program() {
  lexer_reset();
  begin_rules = main_rules = end_rules = nullptr;
  bare_regexes.clear();
  return yyparse();
}
