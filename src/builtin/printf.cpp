// The printf statement: the format engine's bytes written unchanged to the chosen stream.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "builtin/builtin.h"
#include "builtin/format.h"
#include "io/redirect.h"
#include "value/diag.h"
#include "value/node.h"

void printf_statement(node *tree) {
  FILE *stream = stdout;
  if (tree->right != nullptr) {
    int error = 0;
    redir *r = redirect(tree->right, &error);
    stream = r != nullptr ? redir_stream(r) : nullptr;
    if (stream == nullptr) return;
  }
  format_buffer buf;
  format_into(buf, tree->left, stream);
  if (buf.used != 0 && fwrite(buf.data, 1, buf.used, stream) != buf.used && buf.write_errno == 0)
    buf.write_errno = errno;
  if (buf.write_errno != 0) warn("fwrite: %s", strerror(buf.write_errno));
  format_buffer_done(buf);
}
