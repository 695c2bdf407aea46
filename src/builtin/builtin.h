// The built-in functions, the format engine and the print statements.
#ifndef YAWK_BUILTIN_BUILTIN_H
#define YAWK_BUILTIN_BUILTIN_H

#include <cstdio>

struct node;

// the format engine, also the routine of sprintf
node *format_values(node *args);

void print_statement(node *tree);
void printf_statement(node *tree);
void write_value(node *value, FILE *stream);

// routines of the keyword table; each takes the argument list
node *do_atan2(node *args);
node *do_cos(node *args);
node *do_exp(node *args);
node *do_index(node *args);
node *do_int(node *args);
node *do_length(node *args);
node *do_log(node *args);
node *do_rand(node *args);
node *do_sin(node *args);
node *do_split(node *args);
node *do_sqrt(node *args);
node *do_srand(node *args);
node *do_substr(node *args);
node *do_system(node *args);
node *do_tolower(node *args);
node *do_toupper(node *args);
#define do_sprintf format_values

node *match_builtin(node *tree);
node *do_sub(node *tree);

#endif
