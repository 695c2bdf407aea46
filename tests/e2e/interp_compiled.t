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
