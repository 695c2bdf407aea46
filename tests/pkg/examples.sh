#!/bin/sh
# The example programs shipped under examples/ do what their comments say, on
# small inputs whose answers are known.
#     sh examples.sh YAWK SOURCE_DIR
yawk=$1 ex=$2/examples
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
status=0
check() {  # name, expected output, command...
  name=$1 want=$2; shift 2
  got=$("$@" 2>"$tmp/err") || { echo "FAIL $name: status $?: $(cat "$tmp/err")"; status=1; return; }
  [ "$got" = "$want" ] || { printf 'FAIL %s:\n--- want\n%s\n--- got\n%s\n' "$name" "$want" "$got"; status=1; }
}
printf 'b 2\na 1.5\nb 3\nc 0\na 1\n' >"$tmp/pairs"
printf '1 ann\n2 bob\n' >"$tmp/names"
printf '1 tea\n3 cake\n2 jam\n1 bun\n' >"$tmp/orders"
printf 'The cat, the DOG.\nthe end\n' >"$tmp/text"

check keysum "a 2.5
b 5
c 0" sh -c '"$1" -f "$2/keysum.awk" "$3" | sort' - "$yawk" "$ex" "$tmp/pairs"
# sums of two parts, fed back in, give the totals of the whole
head -n 2 "$tmp/pairs" >"$tmp/part1"
tail -n 3 "$tmp/pairs" >"$tmp/part2"
check keysum-combines "a 2.5
b 5
c 0" sh -c '{ "$1" -f "$2/keysum.awk" "$3"; "$1" -f "$2/keysum.awk" "$4"; } | "$1" -f "$2/keysum.awk" | sort' - "$yawk" "$ex" "$tmp/part1" "$tmp/part2"
check join "1 tea ann
2 jam bob
1 bun ann" "$yawk" -f "$ex/join.awk" "$tmp/names" "$tmp/orders"
[ "$(cat "$tmp/err")" = "unknown id: 3 cake" ] || { echo "FAIL join: stderr $(cat "$tmp/err")"; status=1; }
check report "key               total     mean
b                  5.00     2.50
a                  2.50     1.25
c                  0.00     0.00
all                7.50" "$yawk" -f "$ex/report.awk" "$tmp/pairs"
check wordfreq "3 the
1 cat
1 dog
1 end" sh -c '"$1" -f "$2/wordfreq.awk" "$3" | sort -k1,1nr -k2' - "$yawk" "$ex" "$tmp/text"
exit $status
