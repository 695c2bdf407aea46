#!/bin/sh
# Set up, build the release binary and run yawk on a small example.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j2 --target yawk
printf 'alice 3\nbob 5\ncarol 4\n' |
  build/release/yawk '{ total += $2; print $1, $2 } END { print "total", total }'
