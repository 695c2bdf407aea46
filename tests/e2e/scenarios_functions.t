# Programs built from user functions and string pipelines: local arrays,
# recursion, split/sub/gsub/match/substr/index chains, text built up piece by piece.

=== a small library of functions: join with a local, reverse, max, fill an array argument
args: yawk -f lib.awk text
file lib.awk: <<EOF
function max(a, b) { return a > b ? a : b }
function join(arr, n, sep,    i, s) { s = arr[1]; for (i = 2; i <= n; i++) s = s sep arr[i]; return s }
function rev(s,   r, i) { for (i = length(s); i > 0; i--) r = r substr(s, i, 1); return r }
function squares(a, n,   i) { for (i = 1; i <= n; i++) a[i] = i * i; return n }
{
  n = split($0, w)
  m = 0
  for (i = 1; i <= n; i++) { m = max(m, length(w[i])); w[i] = rev(w[i]) }
  print m, join(w, n, "|")
}
END { squares(sq, 4); print join(sq, 4, "+"), (4 in sq), (5 in sq), i, s }
EOF
file text: <<EOF
The quick brown fox.
a bb
EOF
stdout: <<EOF
5 ehT|kciuq|nworb|.xof
2 a|bb
1+4+9+16 1 0 3 
EOF

=== local arrays are fresh in every call, also in recursion
args: yawk -f local.awk
file local.awk: <<EOF
function count(s,   seen, n, i, c, k) {
  n = split(s, c, "")
  for (i = 1; i <= n; i++) if (!(c[i] in seen)) { seen[c[i]] = 1; k++ }
  return k + 0
}
function depth(k,   mine, below) { mine[k] = k; if (k > 0) below = depth(k - 1); return below + (k in mine) + ((k + 1) in mine) }
BEGIN { print count("hello"), count("abcabc"), count(""); print depth(3) }
EOF
stdout: <<EOF
4 3 0
4
EOF

=== recursion: factorial, Fibonacci with a memo array, a string permutation list
args: yawk -f rec.awk
file rec.awk: <<EOF
function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) }
function fib(n) { if (n in memo) return memo[n]; return memo[n] = n < 2 ? n : fib(n - 1) + fib(n - 2) }
function perms(prefix, rest,   i) {
  if (rest == "") { out = out " " prefix; return }
  for (i = 1; i <= length(rest); i++) perms(prefix substr(rest, i, 1), substr(rest, 1, i - 1) substr(rest, i + 1))
}
BEGIN { print fact(10), fact(12), fib(40); perms("", "abc"); print out }
EOF
stdout: <<EOF
3628800 479001600 102334155
 abc acb bac bca cab cba
EOF

=== pulling tokens out of a line with match, RSTART and RLENGTH in a loop
args: yawk '{ s = $0; while (match(s, /[0-9]+(\.[0-9]+)?/)) { printf "%s@%d ", substr(s, RSTART, RLENGTH), RSTART; s = substr(s, RSTART + RLENGTH) } print "" }'
stdin: <<EOF
took 12ms, then 3.5s and 100
none here
EOF
stdout: <<EOF
12@6 3.5@10 100@7 

EOF

=== sub and gsub pipelines: trimming, squeezing, & in replacements, counts, fields re-split
args: yawk -f clean.awk
file clean.awk: <<EOF
{
  n = gsub(/[ \t]+/, " ")
  sub(/^ /, ""); sub(/ $/, "")
  print n, NF, "[" $0 "]"
  t = $0
  gsub(/[aeiou]/, "<&>", t)
  c = gsub(/o/, "\\&", $2)
  print t, c, $0
}
EOF
stdin: "  foo \t  boo   zoo  \n"
stdout: <<EOF
4 3 [foo boo zoo]
f<o><o> b<o><o> z<o><o> 2 foo b&& zoo
EOF

=== substr and index to cut key=value pairs and mask the middle of a value
args: yawk -F';' -f kv.awk
file kv.awk: <<EOF
{
  for (i = 1; i <= NF; i++) {
    p = index($i, "=")
    if (p == 0) { print "bad:", $i; continue }
    k = substr($i, 1, p - 1); v = substr($i, p + 1)
    if (k == "card") v = substr(v, 1, 2) sprintf("%*s", 0, "") "****" substr(v, length(v) - 1)
    printf "%s -> %s\n", k, v
  }
}
EOF
stdin: "user=ann;card=12345678;oops;empty=\n"
stdout: <<EOF
user -> ann
card -> 12****78
bad: oops
empty -> 
EOF

=== split with separators: literal character, regular expression, default blanks, counts and holes
args: yawk -f sp.awk
file sp.awk: <<EOF
BEGIN {
  n = split("2024-01-15", d, "-"); print n, d[1] + 0, d[2] + 0, d[3] * 2
  n = split("a1b22c333", p, "[0-9]+"); print n, p[1] p[2] p[3], "[" p[4] "]"
  n = split("  x  y\tz  ", q); print n, q[1] q[2] q[3]
  n = split("a.b.c", r, "."); print n, r[3]
  n = split("", r); print n, (1 in r)
  n = split("k:v:", r, ":"); print n, "[" r[3] "]"
}
EOF
stdout: <<EOF
3 2024 1 30
4 abc []
3 xyz
3 c
0 0
3 []
EOF

=== a long string built piece by piece in a variable, a local and an element stays fast
args: yawk -f build.awk
file build.awk: <<EOF
function local_build(n,   s, i) { for (i = 0; i < n; i++) s = s "x" i % 10; return s }
BEGIN {
  for (i = 0; i < 200000; i++) s = s "abcdefghij"
  print length(s), substr(s, 1999991)
  t = local_build(200000); print length(t), substr(t, 1, 6) substr(t, 399995)
  for (i = 0; i < 200000; i++) g["k"] = g["k"] i % 7
  print length(g["k"]), substr(g["k"], 1, 9)
}
EOF
stdout: <<EOF
2000000 abcdefghij
400000 x0x1x2x7x8x9
200000 012345601
EOF

=== appending a record's fields to a growing text over a large input
sh: "$YAWK" 'BEGIN { for (i = 0; i < 300000; i++) print i, "w" (i % 5) }' | "$YAWK" '{ a = a $2; u[$2] = u[$2] $1 "," } END { print length(a), substr(a, 1, 7), length(u["w0"]), substr(u["w4"], 1, 8) }'
stdout: "600000 w0w1w2w 397778 4,9,14,1\n"

=== appending keeps the old value for every reader: shared values, the value read on the right
args: yawk 'BEGIN { a = "p"; a = a "q"; b = a; a = a "r"; print a, b; c = "1"; c = c c "2"; print c; x = 5; x = x 1; print x + 1; y = "s"; y = y "t"; z = y (y = y "u"); print z, y; k = "z"; e[k] = "1"; e[k] = e[k] e[k] "2"; print e[k] }'
stdout: "pqr pq\n112\n52\nststu stu\n112\n"
