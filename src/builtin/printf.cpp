// The printf statement: the format engine's bytes written unchanged to the chosen stream.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "builtin/builtin.h"
#include "builtin/format.h"
#include "interp/interp.h"
#include "io/redirect.h"
#include "value/diag.h"
#include "value/node.h"

// The stream of the statement: its redirection's, looked up again each time,
// since evaluating the arguments may close it.
static FILE *statement_stream(void *arg) {
  redir_token *t = static_cast<redir_token *>(arg);
  return t == nullptr ? stdout : redir_stream_now(*t);
}

void printf_statement(node *tree) {
  redir_token token = redir_token_of(nullptr);
  redir_token *target = nullptr;
  if (tree->right != nullptr) {
    int error = 0;
    redir *r = open_redirection(tree->right, &error);
    if (redir_stream(r) == nullptr) return;
    token = redir_token_of(r);
    target = &token;
  }
  format_buffer buf;
  format_into(buf, tree->left, statement_stream, target);
  FILE *stream = statement_stream(target);
  if (buf.used != 0 && stream != nullptr && stream_write(buf.data, buf.used, stream) != buf.used &&
      buf.write_errno == 0)
    buf.write_errno = errno;
  if (buf.write_errno != 0) {
    if (stream == stdout)
      standard_output_failed(buf.write_errno);
    else
      warn("fwrite: %s", strerror(buf.write_errno));
  }
}
