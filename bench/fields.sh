#!/bin/sh
# Whole-process timings of record reading and field splitting on a generated
# file of a million lines of eight fields (about 60 MB), against cut and wc
# doing comparable work on the same file in the same run.
#   usage: bench/fields.sh [path-to-yawk] [lines]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
yawk=${1:-${YAWK:-$here/build/io/yawk}}
lines=${2:-1000000}
[ -x "$yawk" ] || { echo "no yawk binary at $yawk" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
data=$work/data

python3 - "$data" "$lines" <<'PY'
import random, sys
words = ["alpha", "banana", "cab", "data", "eagle", "fjord", "gamma", "habitat", "ideal", "jar"]
rng = random.Random(11)
with open(sys.argv[1], "w") as out:
    for i in range(int(sys.argv[2])):
        out.write("%s %d %s %.2f %s %d %s %s\n"
                  % (rng.choice(words), rng.randrange(100000), rng.choice(words),
                     rng.random() * 1000, rng.choice(words), i, rng.choice(words),
                     rng.choice(words)))
PY

# best of three wall-clock runs of a command, in seconds
best_of_three() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
    t = time.perf_counter() - t
    best = t if best is None or t < best else best
print("%.3f" % best)
PY
}

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }

# the jobs compared must give the same text before their times mean anything
"$yawk" '{ print $3 }' "$data" > "$work/yawk.out"
cut -d' ' -f3 "$data" > "$work/cut.out"
cmp -s "$work/yawk.out" "$work/cut.out" || { echo "print \$3 and cut outputs differ" >&2; exit 1; }
[ "$("$yawk" 'END { print NR }' "$data")" = "$(wc -l < "$data" | tr -d ' ')" ] ||
  { echo "NR and wc -l differ" >&2; exit 1; }

t_cut3=$(best_of_three cut -d' ' -f3 "$data")
t_cut1=$(best_of_three cut -d' ' -f1 "$data")
t_wc=$(best_of_three wc -l "$data")
t_wcw=$(best_of_three wc -w "$data")
echo "$(wc -c < "$data" | tr -d ' ') bytes, $lines lines; cut -f3 ${t_cut3}s, cut -f1 ${t_cut1}s, wc -l ${t_wc}s, wc -w ${t_wcw}s"

job() {  # label, reference label, reference time, program
  t=$(best_of_three "$yawk" "$4" "$data")
  printf '%-48s %7ss  %5s x %s\n' "$1" "$t" "$(ratio "$t" "$3")" "$2"
}
job '{ print $3 }' 'cut -f3 (target <= 1.3)' "$t_cut3" '{ print $3 }'
job '{ print $1 }' 'cut -f1' "$t_cut1" '{ print $1 }'
job '{ n += NF } END { print n }' 'wc -w' "$t_wcw" '{ n += NF } END { print n }'
job '{ s += $2 } END { print s }' 'cut -f3' "$t_cut3" '{ s += $2 } END { print s }'
job '{ c[$1]++ } END { for (k in c) n++; print n }' 'cut -f3' "$t_cut3" '{ c[$1]++ } END { for (k in c) n++; print n }'
job 'NR % 2 == 0' 'wc -l' "$t_wc" 'NR % 2 == 0'
job 'END { print NR } (no field touched)' 'wc -l' "$t_wc" 'END { print NR }'
