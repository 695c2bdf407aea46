#!/bin/sh
# The worked example of splitting a job: per-key sums of a generated file in 4
# parts with GNU parallel, combined by a second yawk, give exactly what one
# process gives over the whole file.
#     sh parallel_sum.sh YAWK SOURCE_DIR
yawk=$1 src=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v parallel >/dev/null 2>&1 || fail "GNU parallel is not installed (scripts/setup.sh installs it)"
export HOME="$tmp"  # parallel keeps its state under HOME

# 200000 lines over 1000 keys, with values large enough that a lost or doubled
# line shows in the sums
"$yawk" 'BEGIN { srand(7); for (i = 0; i < 200000; i++) printf "k%d %d\n", int(rand() * 1000), int(rand() * 100000) }' >"$tmp/data" ||
  fail "generating the data"

# the split really is 4 parts, each a whole number of lines
parallel --will-cite --pipepart -a "$tmp/data" --block -1 -j 4 wc -l >"$tmp/parts" || fail "parallel"
[ "$(wc -l <"$tmp/parts")" -eq 4 ] || fail "expected 4 parts: $(cat "$tmp/parts")"
[ "$("$yawk" '{ n += $1 } END { print n }' "$tmp/parts")" -eq 200000 ] || fail "the parts do not add up to the file"

YAWK=$yawk sh "$src/examples/parallel-sum.sh" "$tmp/data" 4 | sort >"$tmp/split" || fail "the example failed"
"$yawk" -f "$src/examples/keysum.awk" "$tmp/data" | sort >"$tmp/single" || fail "the single run failed"
[ "$(wc -l <"$tmp/single")" -eq 1000 ] || fail "expected 1000 keys, got $(wc -l <"$tmp/single")"
cmp -s "$tmp/split" "$tmp/single" || { diff "$tmp/single" "$tmp/split" | head; fail "split and single runs differ"; }
echo "parallel example ok: 4 parts, $(wc -l <"$tmp/single") keys"
