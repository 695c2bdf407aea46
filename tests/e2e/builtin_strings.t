# The string built-ins from programs: defaults to $0, split's separators and
# array handling, and the strict-mode names tolower and toupper.

=== length, index and substr
args: yawk 'BEGIN { print length("hello"), length(""), length(12345), length(1/3); print index("hello", "l"), index("hello", ""), index(12345, 34); print substr("hello", 2) "|" substr("hello", 0, 2) "|" substr("hello", -1, 3) "|" substr("hello", 2, 2.9) "|" substr("hello", 6) "|" }'
stdout: <<EOF
5 0 5 8
3 0 3
ello|he|hel|el||
EOF

=== without an argument the string functions work on the record
stdin: <<EOF
Hello World
3.7
EOF
args: yawk '{ print length, length(), toupper(), tolower }'
stdout: <<EOF
11 11 HELLO WORLD hello world
3 3 3.7 3.7
EOF

=== a record rebuilt after a field store is what length and substr see
stdin: "a b c\n"
args: yawk '{ $2 = "XYZ"; print length(), substr($0, 3), index($0, "Z") }'
stdout: "7 XYZ c 5\n"

=== split with every kind of separator
file prog.awk: <<EOF
function show(n, a,   i, s) { s = n ":"; for (i = 1; i <= n; i++) s = s "[" a[i] "]"; print s }
BEGIN {
  show(split("a:b:", a, ":"), a)
  show(split(":a", a, ":"), a)
  show(split("  a b\tc  ", a), a)
  show(split("x\ny z", a), a)
  show(split("a.b", a, "."), a)
  show(split("a1b22c", a, "[0-9]+"), a)
  show(split("", a), a)
  show(split("", a, "[,;]"), a)
  show(split("abc", a, ""), a)
  FS = ","; show(split("p,q r", a), a)
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
3:[a][b][]
2:[][a]
3:[a][b][c]
2:[x
y][z]
2:[a][b]
3:[a][b][c]
0:
1:[]
3:[a][b][c]
2:[p][q r]
EOF

=== split empties the array first, and may split one of its own elements
args: yawk 'BEGIN { a["x"] = 1; a[1] = "p q r"; n = split(a[1], a); for (k in a) m++; print n, m, ("x" in a), a[3] }'
stdout: "3 3 0 r\n"

=== the pieces of split are strings: "0" is true
args: yawk 'BEGIN { split("0 0.0", a); print (a[1] ? "string" : "number"), (a[2] + 0 ? "t" : "f") }'
stdout: "string f\n"

=== split into a function's array parameter and into a local
file prog.awk: <<EOF
function fill(arr) { return split("u v w", arr) }
function local(s,   parts) { split(s, parts, "-"); return parts[2] }
BEGIN { n = fill(x); print n, x[1], x[3]; print local("a-b-c") }
EOF
args: yawk -f prog.awk
stdout: <<EOF
3 u w
b
EOF

=== split's second argument must be a variable
args: yawk 'BEGIN { split("a b", 5) }'
status: 1
stderr~: yawk: fatal error: second argument of split is not a variable\n.*

=== an array element is not a variable for split either
args: yawk 'BEGIN { split("a b", a[1]) }'
status: 1
stderr~: yawk: fatal error: second argument of split is not a variable\n.*

=== tolower and toupper change ASCII letters only
args: yawk 'BEGIN { print toupper("abc123XyZ\344"), tolower("ÀBC") }'
stdout: "ABC123XYZ\udce4 Àbc\n"

=== invoked as awk, tolower and toupper are ordinary names
args: awk 'function toupper(s) { return "mine:" s } BEGIN { print toupper("a") }'
stdout: "mine:a\n"

=== length of an array is its element count, also of an array parameter
args: yawk 'function n(x) { return length(x) } function local(   t) { t[1]; t[2]; return length(t) } BEGIN { a["x"]; a["y"]; a["z"]; print length(a), n(a), local(); split("p q", b); print length(b), n(b); delete a["x"]; print length(a); print length(12345), length("ab"), length(u), n("scalar") }'
stdout: "3 3 2\n2 2\n2\n5 2 0 6\n"
