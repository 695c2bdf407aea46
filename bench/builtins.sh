#!/bin/sh
# Whole-process timings of the built-ins on a generated million-line file:
# gsub against sed doing the same substitution, a printf report, and a BEGIN
# loop of substr, concatenation and length calls.
#   usage: bench/builtins.sh [path-to-yawk] [lines]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
yawk=${1:-${YAWK:-$here/build/builtin/yawk}}
lines=${2:-1000000}
[ -x "$yawk" ] || { echo "no yawk binary at $yawk" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$work/data" "$lines" <<'PY'
import random, sys
words = ["alpha", "banana", "cab", "data", "eagle", "fjord", "gamma", "habitat", "ideal", "jar"]
rng = random.Random(7)
with open(sys.argv[1], "w") as out:
    for i in range(int(sys.argv[2])):
        w = rng.choice(words)
        out.write("%s %d %.3f %s and a line of text about %s\n"
                  % (w, rng.randrange(100000), rng.random() * 1000, rng.choice(words), w))
PY

# best of three wall-clock runs of a command, in seconds
best_of_three() {
  best=""
  for _ in 1 2 3; do
    t=$(python3 -c 'import subprocess, sys, time
t = time.perf_counter()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print("%.3f" % (time.perf_counter() - t))' "$@")
    if [ -z "$best" ] || python3 -c "import sys; sys.exit(not ($t < $best))"; then best=$t; fi
  done
  echo "$best"
}

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }

# both must produce the same text before their times mean anything
"$yawk" '{ gsub(/a/, "b"); print }' "$work/data" > "$work/yawk.out"
sed 's/a/b/g' "$work/data" > "$work/sed.out"
cmp -s "$work/yawk.out" "$work/sed.out" || { echo "gsub and sed outputs differ" >&2; exit 1; }

t_gsub=$(best_of_three "$yawk" '{ gsub(/a/, "b"); print }' "$work/data")
t_sed=$(best_of_three sed 's/a/b/g' "$work/data")
echo "gsub:   yawk ${t_gsub}s  sed ${t_sed}s  ratio $(ratio "$t_gsub" "$t_sed") (target <= 0.35)"

t_print=$(best_of_three "$yawk" '{ print $1, $3, $2 }' "$work/data")
t_printf=$(best_of_three "$yawk" '{ printf "%-10s %8.2f %d\n", $1, $3, $2 }' "$work/data")
echo "printf: yawk ${t_printf}s  ({ print \$1, \$3, \$2 } ${t_print}s, ratio $(ratio "$t_printf" "$t_print"))"

t_loop=$(best_of_three "$yawk" 'BEGIN { s = "abcdefghij"; for (i = 0; i < 300000; i++) { t = substr(s, i % 10 + 1, 3) t; if (length(t) > 30) t = substr(t, 1, 10); n += length(t) } print n }')
echo "BEGIN loop of 300000 substr/concatenation/length rounds: ${t_loop}s"
