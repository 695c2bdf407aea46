// The running dialect's rules.
#include "main/dialect.h"

// Holds the active record by value; choose_dialect overwrites it whole, so a repeated call leaves
// nothing behind.
dialect_rules rules = default_dialect;

void choose_dialect(bool awk_name, bool posix) {
  if (posix)
    rules = awk_name ? posix_strict_dialect : posix_dialect;
  else
    rules = awk_name ? strict_dialect : default_dialect;
}
