// Redirection targets: the stream name evaluated, then handed to the list of open redirections.
#include "interp/interp.h"
#include "io/redirect.h"
#include "value/node.h"
#include "value/value.h"

redir *open_redirection(node *redirection, int *error) {
  node *name = string_of(operand_value(redirection->left));
  redir *r = redirect(redirection->kind, name->string, name->string_length, error);
  release_temp(name);
  return r;
}
