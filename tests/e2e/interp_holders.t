# Variables, parameters, elements and fields each keep a value of their own:
# a store, a substitution or an append into one holder never shows in another
# that got its value from it, and a value read stays what it was.

=== copies are their holders' own: sub, a store and an append to the original leave them alone
args: yawk 'BEGIN { x = "abc"; y = x; a["k"] = x; sub(/a/, "A", x); print x, y, a["k"]; x = x "d"; print x, y, a["k"]; a["k"] = a["k"] "!"; print x, a["k"] }'
stdout: "Abc abc abc\nAbcd abc abc\nAbcd abc!\n"

=== arguments are the callee's own copies, strings and numbers alike
args: yawk 'function f(s, n) { sub(/a/, "A", s); s = s "x"; n++; return s n } BEGIN { v = "aa"; m = 1; print f(v, m), v, m; print f(v "b", 2 * m) }'
stdout: "Aax2 aa 1\nAabx3\n"

=== each call's locals and local arrays are its own, down a recursion and back
args: yawk 'function r(n, s,   loc, arr) { loc = s n; arr[n] = loc; if (n > 0) r(n - 1, loc); out = out " " loc "/" arr[n] "/" length(arr) } BEGIN { r(3, "x"); print out }'
stdout: " x3210/x3210/1 x321/x321/1 x32/x32/1 x3/x3/1\n"

=== a value taken from an element outlives the element and the growth of its array
args: yawk 'BEGIN { a[1] = "one"; x = a[1]; for (i = 2; i <= 2000; i++) a[i] = i; delete a[1]; print x, (1 in a), length(a); a[1] = x x; print a[1], a[2000] }'
stdout: "one 0 1999\noneone 2000\n"

=== getline stores into an element and into a local; split may overwrite its own source
args: yawk 'function g(f,  line) { getline line < f; return line } BEGIN { getline a["k"] < "data"; print a["k"]; print g("data"); a[1] = "p q r"; n = split(a[1], a); print n, a[1], a[3] }'
file data: "first\nsecond\n"
stdout: "first\nsecond\n3 p r\n"

=== an element stored from a number keeps the number; its subscript variable keeps counting
args: yawk 'BEGIN { for (i = 0; i < 3; i++) a[i] = i; i = 0.5; a[i] = i; for (k in a) s = s k "=" a[k] ";"; print s; print a[1] + a[0.5], i }'
stdout: "0=0;1=1;2=2;0.5=0.5;\n1.5 0.5\n"

=== copies of fields outlive their records; a field's buffer is made again for each record
args: yawk '{ x = $2; a[NR] = $1; $1 = $1 "+"; k[NR] = $NF } END { print x; for (i = 1; i <= NR; i++) printf "%s %s|", a[i], k[i]; print "" }' data
file data: "one two three\nfour five\nsix seven eight nine\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
stdout: "\none three|four five|six nine|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa+|\n"

=== a field stored, cut off by NF and read again; a field value taken before getline keeps its text
args: yawk 'NR == 1 { NF = 1; $3 = "z"; print; print NF; $0 = "p q"; print $2, NF } NR == 2 { $2 = $2 "!"; y = $2; getline; print y, $2 }' data
file data: "a b c d\nb c\nd e\n"
stdout: "a b z d\n4\nq 2\nc! e\n"
