#!/bin/sh
# Per-key sums of a big file computed in PARTS parts side by side with GNU
# parallel, the partial sums combined by a second yawk:
#     sh examples/parallel-sum.sh FILE [PARTS]
# YAWK names the binary to run (default: yawk from PATH).
set -e
here=$(dirname "$0")
file=${1:?usage: parallel-sum.sh FILE [PARTS]}
parts=${2:-4}
yawk=${YAWK:-yawk}
# --pipepart hands every job a byte range of FILE cut at line ends, read
# straight from the file; --block -1 makes one block per job slot, so -j PARTS
# gives PARTS parts.  -q passes the words as they are (names with blanks).
parallel --will-cite --pipepart -a "$file" --block -1 -j "$parts" -q \
  "$yawk" -f "$here/keysum.awk" |
  "$yawk" -f "$here/keysum.awk"
