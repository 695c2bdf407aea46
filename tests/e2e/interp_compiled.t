# Expressions and statements whose evaluation order, conversions and transfers
# the compiled form must keep exactly.

=== a number cached in a string by arithmetic is seen by a later comparison, not an earlier one
args: yawk 'BEGIN { x = "abc"; print x + (x == 0); print (x == 0); y = "abc"; print (y == 0) + y; print (y == 0) }'
stdout: <<END
0
1
0
1
END

=== a store inside an operand does not change the value already taken on its left
args: yawk 'BEGIN { x = 3; print x + (x = 5), x; y = 2; print y * (y += 1), y; s = "a"; print s (s = "b") s }'
stdout: <<END
8 5
6 3
abb
END

=== compound stores and increments on strings, fields and elements convert once
args: yawk 'BEGIN { s = "3x"; s += 2; t = "7"; t++; u = "1e3"; u *= 2; print s, t, u; a["k"] = "4"; a["k"] += a["k"]; print a["k"]; $0 = "5 6"; $2 += $1; print; print NF }'
stdout: <<END
5 8 2000
8
5 11
2
END

=== a function returns a copy that keeps the string form its value had
args: yawk 'function id(p) { return p } function sum(p, q) { return p + q } function same(p) { return p < 2 ? p : same(p - 1) } BEGIN { x = id("05"); print (x == 5), x; y = sum("05", 0); print (y == 5), y; z = same("1.0"); print (z == 1), z; w = id(); print length(w), (w == 0) }'
stdout: <<END
1 05
1 5
1 1.0
0 1
END

=== loops count, break and continue through compiled bodies; next and exit leave from a called function
args: yawk 'function leave(n) { if (n > 2) exit n; return n } BEGIN { for (i = 0; i < 10; i++) { if (i % 2) continue; if (i > 6) break; s = s i } print s; j = 0; while (j < 5) j++; do j--; while (j > 2); print j; print leave(1); leave(3); print "not reached" } END { print "end" }'
stdout: <<END
0246
2
1
end
END
status: 3

=== a long concatenation joins every term once, numbers in their output form
args: yawk 'BEGIN { x = 0.1; OFMT = "%.2g"; CONVFMT = "%.3g"; i = 7; s = "<" i "|" x "|" -0 "|" 2147483648 "|" 1e6 "|" 3.0 ">"; print s; print length(s) }'
stdout: <<END
<7|0.1|-0|2.1e+09|1e+06|3>
26
END

=== a field read later in a concatenation may renumber NF: its text is taken after, as for a pair
args: yawk '{ x = NF $2 "|" $1; y = (NF $3) "-" NF } END { print x; print y }'
stdin: <<END
a b c
d e
END
stdout: <<END
2e|d
2-2
END

=== a concatenation chain joins long terms, NUL bytes and temporaries whole, and takes NF after the split a later field causes
args: yawk '{ $0 = "p q r s"; s = NF "-" NF "-" $4 "-" NF; print s; $0 = "x"; print NF "," $1 "," $3 "," NF } END { s = sprintf("%300s", "x"); t = s "-" s "-" s; u = sprintf("a%cb", 0) "-" sprintf("%c", 0) "-" 1.5 "-" t; print length(t), length(u), index(u, "-1.5-") }'
stdin: <<END
a b c
END
stdout: <<END
4-4-s-4
1,x,,1
902 912 6
END

=== an element store takes the right side first, then the subscript; increments and compound stores of elements
args: yawk 'BEGIN { i = 1; a[i++] = i; k = 1; b[k] = (k = 2); for (x in a) print "a", x, a[x]; for (x in b) print "b", x, b[x]; c[n]++; c[n] += n; print length(c), c[""] }'
stdout: <<END
a 1 1
b 2 2
1 1
END

=== a right side that deletes the array: the store and the compound store find or make the element after it
args: yawk 'function wipe() { delete a; return 7 } BEGIN { a[1] = 1; a[2] = 2; a[1] = wipe(); print length(a), a[1]; a[3] = 3; a[3] += wipe(); print length(a), a[3]; a[4] = 1; a[4]++; a[4] *= 5; print a[4] }'
stdout: <<END
1 7
1 10
10
END

=== SUBSEP is read at each use, after the first subscript is evaluated
args: yawk 'BEGIN { a[1, 2] = 3; SUBSEP = ":"; a[1, 2] = 4; n = 0; for (k in a) n++; print n, a["1:2"], ((1, 2) in a), (("1" SUBSEP "2") in a); SUBSEP = "-"; a[(SUBSEP = "+") 1, 2] = 5; print ("+1+2" in a), ("+1-2" in a); a[1, 2]++; a[1, 2] += 2; print a[1, 2] }'
stdout: <<END
2 4 1 1
1 0
3
END

=== elements of array parameters, a parameter that becomes an array in the callee, local arrays made afresh each call
args: yawk 'function f(arr, k) { arr[k] = k * 2; arr[k]++; arr[k] += k; return (k in arr) + arr[k] } function g(p) { p[1] = "x"; p["y"]++; return length(p) } function h(n, loc) { loc[n] = n; loc[n + 1]++; return length(loc) } function m(a, i) { return (i in a) ? a[i] : "-" } BEGIN { print f(q, 3), q[3], (3 in q), (4 in q); print g(u), length(u), u[1], u["y"]; for (i = 0; i < 3; i++) s = s h(i); print s; split("p q r", arr); for (i = 0; i <= 4; i++) r = r m(arr, i); print r, length(arr) }'
stdout: <<END
11 10 1 0
2 2 x 1
222
-pqr- 3
END

=== a whole-number subscript keeps the string it was converted to; a membership test of an array without elements converts nothing
args: yawk 'BEGIN { x = 3; a[x]; y = 4; b[1]; if (y in b) print "no"; z = 8; if (z in empty) print "no"; w = 9; c[w + 0]; OFMT = "%.2f"; print x, y, z, w; c[5] = 1; print (5 in c), (5.0 in c), ("5" in c), ("5.00" in c) }'
stdout: <<END
3 4 8.00 9.00
1.00 1.00 0.00 1.00
END

=== whole-number subscripts at the edges of the 32-bit range, under another OFMT, and next to numeric strings
args: yawk 'BEGIN { a[-0] = "m"; a[0] = "z"; a[-1] = "n"; a[2147483647] = "big"; a[2147483648] = "bigger"; a[-2147483648] = "low"; a[1e6] = "mil"; a[0.5] = "half"; for (k in a) print k, a[k]; b["01"] = "z"; b[1] = b[1] "n"; b["1"] = b["1"] "s"; n = 0; for (k in b) n++; print n, b[1], b["01"], (1 in b), ("1" in b); OFMT = "%.2f"; x = 1; c[x] = 1; c[2.5] = 2; for (k in c) print k, c[k] }'
stdout: <<END
-1 n
1000000 mil
2.14748e+09 bigger
0 z
2147483647 big
0.5 half
-2147483648 low
2 ns z 1 1
1.00 1.00
2.50 2.00
END

=== a number argument converted, stored and changed in the callee; the caller's copies stay
args: yawk 'function s(n) { return n "" } function t(n) { x = n; n = 5; return x + n } function u(n) { n = n ""; n = n "x"; return n } function keep(n) { g = n; h[n] = n; n++; return n } BEGIN { print s(3 + 0), t(1 + 1), u(2 * 3); print keep(1 + 1), keep(2 + 2), g, h[2], h[4], length(h) }'
stdout: <<END
3 7 6x
3 5 4 2 4 2
END

=== a later argument of a built-in that deletes, stores or rebuilds the record leaves an earlier argument as it was taken
args: yawk 'function f() { delete a; return 2 } function g() { a[1,2] = "zz"; return 1 } function h() { x = "new"; return "w" } { a[1] = "hello"; print substr(a[1], f()); a[1,2] = "%d<\n"; printf a[1,2], g(); print a[1,2]; $1 = "b"; print match($0, /b/), sub(/b/, "c"), $0; x = "old"; print index(x, h()), x; y = "abc"; print split(y, parts, h() (y = "q")), y }'
stdin: <<END
a b
END
stdout: <<END
ello
1<
zz
1 1 c b
0 new
1 q
END

=== length of a string, a number, an array, an untyped name and a parameter standing for either
args: yawk 'function f(p, q) { return length(p) + length(q) } BEGIN { x = "hello"; print length(x), length(12.50), length(a), length(""); a[1]; a[2]; print length(a); split("a b c", z); print f(z, "xy"), f(u, 3), length(u), length(x x) + 0 }'
stdout: <<END
5 4 0 0
2
5 1 0 10
END

=== a store of an operator on plain operands converts and stores as the two steps would
args: yawk 'function f(p, q) { q = p * 2; p = q - p; p = p ^ 2; return p "|" q } BEGIN { s = "3x"; s = s + 1; t = 1 + 2; u = 2 ^ 10; v = -7 % 3; w = w - 1; z = (y = y + 5) * 2; d = 1 / 0; print f(5), f("2e1"), s, t, u, v, w, y, z, d; n = "010"; n = n + 0; m = n; m = m * 1.5; print n, (n == 10), m, x = x + 1 }'
stdout: <<END
25|10 400|40 4 3 1024 -1 -1 5 10 0
10 1 15 1
END

=== statements translated while the program is read leave the rest of its tree intact
sh: i=0; { echo 'BEGIN {'; while [ $i -lt 2000 ]; do echo " x = x + 1; y = 2 * 3; s = \"a\" \"b\" $i"; i=$((i+1)); done; echo ' a["k"] = x; if (x ~ /^20+$/) print "re", x, y, s, f(a["k"]), length(a) }'; echo 'function f(v) { v = v / 4; return v + 0.5 }'; } > p.awk; "$YAWK" -f p.awk
stdout: re 2000 6 ab1999 500.5 1

=== a syntax error after such statements is reported as ever, and nothing runs
args: yawk 'BEGIN { print "ran" } BEGIN { x = x + 1; y = 2 * y; z = }'
stderr~: yawk:  syntax error near line 1:\n.*\^ parse error\n
status: 1

=== an operand too deep for the translator is evaluated in full under a store
sh: p=; q=; i=0; while [ $i -lt 3000 ]; do p="$p(1 + "; q="$q)"; i=$((i+1)); done; "$YAWK" "BEGIN { x = 1 + $p 1 $q; print x; y = $p y $q * 2; print y }"
stdout: <<END
3002
6000
END

=== statement and print lists growing together at many nesting levels keep every item in order
sh: o=; c=; i=0; while [ $i -lt 12 ]; do o="$o { print $i, \"a\", \"b\"; x = x + $i;"; c="$c print \"e$i\", x }"; i=$((i+1)); done; "$YAWK" "BEGIN $o $c" | paste -sd' ' -
stdout: 0 a b 1 a b 2 a b 3 a b 4 a b 5 a b 6 a b 7 a b 8 a b 9 a b 10 a b 11 a b e0 66 e1 66 e2 66 e3 66 e4 66 e5 66 e6 66 e7 66 e8 66 e9 66 e10 66 e11 66

=== a variable given a constant gets its own copy: the constant is the same on the next pass
args: yawk 'BEGIN { for (i = 0; i < 3; i++) { x = 3.14159; s = "ab"; CONVFMT = i ? "%.2g" : "%.6g"; y = x ""; x++; s = s "c"; sub(/a/, "z", s); if (i == 1) t = s; print y, x, s, t } }'
stdout: <<END
3.14159 4.14159 zbc 
3.14159 4.14159 zbc zbc
3.14159 4.14159 zbc zbc
END

=== substr rounds, truncates and clamps by each dialect's rules; an empty piece is the uninitialized value
sh: p='BEGIN { s = "hello"; m = "2x"; print substr(s, 1.5, 2.5) "|" substr(s, -1, 3) "|" substr(s, 0) "|" substr(s, 2, -1) "|" substr(s, m) "|" substr(s, 2, 1e300) "|" substr(s, -1e300, 1e300) "|" substr(s, 1e300) "|" substr(s, log(-1)) "|" substr(s, 2, log(-1)) "|" substr(12345, 2, 3) "|" substr(s, 5, 1) "|" substr(s, 6) "|" (substr(s, 6) == 0) (substr(s, 2, 0) == 0) (substr(s, 1, 1) == 0) }'; "$YAWK" "$p"; "$AWK" "$p"; "$YAWK" --posix "$p"
stdout: <<END
he|hel|hello||ello|ello|hello||hello||234|o||110
he|hel|hello||ello|ello|hello||hello||234|o||110
el|h|hello||ello|ello|||hello||234|o||110
END

=== substr, index and length of a variable count characters past a long ASCII stretch, in character mode only
sh: p='BEGIN { s = "abcdefghijklmnopqrstuvwxyz\303\251\342\202\254\360\237\230\200"; print substr(s, 26, 3) "|" substr(s, 27) "|" substr(s, 29, 5) "|" substr(s, 30) "|" (substr(s, 30) == 0) "|" length(s) "|" index(s, "\342\202\254") "|" substr("\303\251\342\202\254x", 2, 1) "|" substr(s, 0.5, 2.5) "|" substr(s, 28, 1e300) }'; LC_ALL=C.UTF-8 "$YAWK" --posix "$p"; LC_ALL=C.UTF-8 "$YAWK" "$p" | od -An -c -w200 | tr -s ' '
stdout: <<END
zé€|é€😀|😀||1|29|28|€|ab|€😀
 z 303 251 | 303 251 342 202 254 360 237 230 200 | 342 202 254 360 237 | 202 254 360 237 230 200 | 0 | 3 5 | 2 9 | 251 | a b | 251 342 202 254 360 237 230 200 \n
END

=== substr, index and length keep NUL bytes; index compares up to a NUL of its target
sh: printf 'xa\0b\0c\n' | "$YAWK" '{ t = "a" sprintf("%c", 0) "c"; print substr($0, 2, 3), index($0, "b"), index($0, t), length($0), length }' | od -An -c
stdout: "   a  \\0   b       4       2       6       6  \\n\n"

=== arguments of substr and index: a string is copied before a later argument changes it, a start converted only when substr takes it
args: yawk 'BEGIN { x = "abcdef"; print substr(x, (x = "12345") ? 2 : 0, 3); y = "abcdef"; print substr(y, 2, (y = "XY") ? 2 : 0), y; z = "abc"; print substr("hello", z, (z == 0) + 2); w = 3; print substr("hello", w, w++), w; k = "abcdef"; print index(k, (k = "zzc") ? "c" : ""), k; c = "abc"; print index("xxabc", c (c == 0)), index(c, c = "b") }'
stdout: <<END
bcd
bc XY
he
llo 4
3 zzc
0 2
END

=== length of an array argument and of the record, with and without parentheses
args: yawk 'function f(a) { return length(a) } BEGIN { b[1]; b[2]; print length(b), f(b) } { $3 = "xyz"; print length, length(), length($0) }'
stdin: <<END
a b c d
END
stdout: <<END
2 2
9 9 9
END

=== s = s x appends to a value of the target's own, and only then: read, shared, a number, a parameter, an element
sh: p='function f(p, n) { while (n--) p = p n; return p } function g() { s = "Q"; return "r" } BEGIN { s = "a"; for (i = 0; i < 3; i++) s = s "-" s; print s; t = 5; t = t "x"; print t; u = 0.123456; CONVFMT = OFMT = "%.2g"; u = u "|"; print u; v = 1/3; w = v ""; CONVFMT = OFMT = "%.3g"; v = v "|"; print v, w; p = "ab"; q = p; p = p "c"; print p, q; s = "x"; print f(s, 3), s; s = "a"; s = s g(); print s; a["k"] = "1"; for (i = 0; i < 3; i++) a["k"] = a["k"] i; print a["k"]; k = 2; b[k] = b[k] "x" k; b[k] = b[k] "y"; print b[2]; n = 7; n = n; n = n "z"; print n }'; "$YAWK" "$p"; "$YAWK" --posix "$p"
stdout: <<END
a-a-a-a-a-a-a-a
5x
0.12|
0.33| 0.33
abc ab
x210 x
ar
1012
x2y
7z
a-a-a-a-a-a-a-a
5x
0.12|
0.333| 0.33
abc ab
x210 x
ar
1012
x2y
7z
END

=== appending keeps NUL bytes; fields, the record and special variables append through the plain store
sh: "$YAWK" 'BEGIN { z = sprintf("%c", 0); s = "a"; s = s z "b"; s = s z; for (i = 0; i < 3; i++) s = s i z; print s }' | od -An -c; printf 'a b\n' | "$YAWK" 'BEGIN { OFS = "-"; OFS = OFS "+" } { $1 = $1 "x"; $0 = $0 " y"; print; print NF }'
stdout: <<END
   a  \0   b  \0   0  \0   1  \0   2  \0  \n
ax-+b y
2
END

=== a constant alone as a statement is evaluated and thrown away, whatever its place among the records
args: yawk 'BEGIN { "a" } BEGIN { 1; "b" "c"; print "done" } function f() { "x" } END { f(); if (1) "y"; print NR }'
stdin: "l1\nl2\n"
stdout: <<END
done
2
END

=== a function's body is first run from deep recursion, from a tree-evaluated call and after an earlier call left by next
args: yawk 'function down(n) { return n == 0 ? late(n) : down(n - 1) } function late(n) { return "late" n } function quit() { next } function after(s) { t = s "!"; return t } NR == 1 { quit() } { print down(3000); print substr(after($0), 1); printf "%s\n", after("p" $0) }'
stdin: <<END
one
two
END
stdout: <<END
late0
two!
ptwo!
END

=== a variable or parameter compared with a numeric constant: NaN is below every constant, infinities compare by sign
args: yawk 'function f(p) { return (p < 1) (p > 1) (p == 1) (p != 1) (p <= 1) (p >= 1) } BEGIN { x = log(-1); print (x < 1) (x > 1) (x == 1) (x != 1) (x <= 1) (x >= 1), f(x); y = -log(0); print (y < 1) (y > 1) (y == 1) (y >= 1), f(y); z = -y; print (z < 1) (z > 1) (z <= -1e308), f(z) }'
stdout: <<END
100110 100110
0101 010101
101 100110
END

=== fields by a computed number: the loop over NF, string and fractional numbers, a field past the last, then a negative one
args: yawk '{ s = ""; for (i = 1; i <= NF; i++) s = s "<" $i ">"; print s, $(NF + 2) "|", $"2x", $1.9, $-0.5 } NR == 2 { NF = 2; for (i = NF; i > 0; i--) printf "%s ", $i; print ""; j = -1; print $j }'
stdin: <<END
a b c
d e f g
END
stdout: <<END
<a><b><c> | b a a b c
<d><e><f><g> | e d d e f g
e d 
END
stderr: <<END
yawk: fatal error: attempt to access field -1
 input line number 2
 source line number 1
END
status: 1

=== counting loops over a variable or parameter: continue, a body that makes the counter a string, down counts, breaks, NR as the counter
args: yawk 'function count(n,  j, s) { for (j = n; j > 0; j--) s = s j; for (j = 0; j <= 2; ++j) s = s "."; return s } BEGIN { for (i = 0; i < 5; i++) { if (i == 1) continue; if (i == 3) i = "3x"; printf "%s ", i } print ""; for (k = 10; k != 7; k--) printf "%d ", k; print ""; for (m = 0; m >= -1e400; m--) if (m < -3) break; print count(3), m; for (q = "a"; q < 3; q++) printf "[%s]", q; print ""; for (NR = 0; NR < 2; NR++) printf "%d", NR; print "" }'
stdout: <<END
0 2 3x 4 
10 9 8 
321... -4

01
END

=== branches first taken late: else-if chains, a break and a next in an arm, an arm with a store, an arm first taken deep in recursion
args: yawk 'function deep(n) { if (n > 0) return deep(n - 1); else if (n == 0) return "bottom"; else return "never" } { for (i = 1; ; i++) { if (i > 3) break; else if (i == 2) s = s "two"; else s = s i } if ($1 == "skip") next; else if ($1 == "x") { t = t "x"; x += 2 } else t = t "-" } END { print s, t, x, deep(2000) }'
stdin: <<END
a
skip
x
x
END
stdout: <<END
1two31two31two31two3 -xx 4 bottom
END
