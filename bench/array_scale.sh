#!/bin/sh
# Whole-process timings of counting distinct keys in an array: 100,000 keys
# against 1,000,000 (each read twice from a generated file).  With lookups
# that stay O(1) as the array grows the ratio is near 10, not near 100.
#   usage: bench/array_scale.sh [path-to-yawk]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
yawk=${1:-${YAWK:-$here/build/interp/yawk}}
[ -x "$yawk" ] || { echo "no yawk binary at $yawk" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$work" <<'PY'
import random, sys
rng = random.Random(11)
for n in (100000, 1000000):
    keys = ["key%d" % i for i in range(n)] * 2
    rng.shuffle(keys)
    with open("%s/keys%d" % (sys.argv[1], n), "w") as out:
        out.write("\n".join(keys) + "\n")
PY

prog='{ count[$1]++ } END { for (k in count) { n++; if (count[k] != 2) bad++ } print n, bad + 0 }'

# best of three wall-clock runs, in seconds; the program must count right first
best_of_three() {
  expect="$1 0"
  got=$("$yawk" "$prog" "$work/keys$1")
  [ "$got" = "$expect" ] || { echo "counting $1 keys gave '$got'" >&2; exit 1; }
  best=""
  for _ in 1 2 3; do
    t=$(python3 -c 'import subprocess, sys, time
t = time.perf_counter()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print("%.3f" % (time.perf_counter() - t))' "$yawk" "$prog" "$work/keys$1")
    if [ -z "$best" ] || python3 -c "import sys; sys.exit(not ($t < $best))"; then best=$t; fi
  done
  echo "$best"
}

t_small=$(best_of_three 100000)
t_big=$(best_of_three 1000000)
echo "distinct keys: 100000 in ${t_small}s, 1000000 in ${t_big}s, ratio $(python3 -c "print('%.1f' % ($t_big / $t_small))") (target about 10)"
