// Redirection targets: the stream name evaluated, then handed to the list of open redirections.
#include "interp/interp.h"
#include "io/redirect.h"
#include "value/node.h"
#include "value/value.h"

redir *open_redirection(node *redirection, int *error) {
  operand name = operand_value(redirection->left);
  string_of(name.get());
  return redirect(redirection->kind, name->string, name->string_length, error);
}
