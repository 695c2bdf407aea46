#!/bin/sh
# Differential check of two yawk builds: every end-to-end program of the .t
# tables, then COUNT generated programs (default 3000), each run by OLD and by
# NEW in the same place with the same input; stdout, stderr, exit status and
# the files left behind must agree byte for byte.
#   usage: tests/diff/run.sh OLD NEW [count] [seed]
[ $# -ge 2 ] || { echo "usage: tests/diff/run.sh OLD NEW [count] [seed]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/differ.py" "$@"
