# User-defined functions: lookup at call time, frames and locals, scalars by
# value, arrays by reference, arrays made through untyped arguments, surplus
# arguments, recursion and its depth limit.

=== missing parameters and extra locals start empty and are private to the call
args: yawk 'function f(a, b, c) { print a, "[" b "]", c + 0; b = "set"; c = 7 } BEGIN { b = "global"; f(1); f(2); print b, c }'
stdout: "1 [] 0\n2 [] 0\nglobal \n"

=== scalars go by value, arrays by reference
args: yawk 'function f(s, arr) { s = "changed"; arr["new"] = 1; arr["old"] = "x"; delete arr["gone"] } BEGIN { s = "keep"; a["old"] = 1; a["gone"] = 1; f(s, a); print s, a["old"], ("new" in a), ("gone" in a) }'
stdout: "keep x 1 0\n"

=== an untyped variable becomes an array when the function uses it as one
args: yawk 'function fill(arr, n) { for (i = 1; i <= n; i++) arr[i] = i * i } BEGIN { fill(sq, 3); print sq[1], sq[2], sq[3] }'
stdout: "1 4 9\n"

=== the array comes back through every level of parameters
args: yawk 'function g(a) { a[1] = "deep" } function f(b) { g(b); print "in f:", b[1] } function h(   loc) { f(loc); return loc[1] } BEGIN { f(x); print x[1]; print h() }'
stdout: "in f: deep\ndeep\nin f: deep\ndeep\n"

=== a function defined after its call is found when the call runs
args: yawk 'BEGIN { print later(2) } function later(n) { return n * 10 }'
stdout: "20\n"

=== calling an undefined function is fatal when the call runs
args: yawk 'BEGIN { print "before"; nosuch(1) }'
stdout: "before\n"
stderr~: yawk: fatal error: function `nosuch' not defined\n.*
status: 1

=== surplus arguments are warned about once per call and never evaluated
args: yawk 'function f(a) { return a } BEGIN { print f(1, n++, m++); print n + 0, m + 0 }'
stdout: "1\n0 0\n"
stderr~: yawk: warning: function `f' called with more arguments than declared\n\n source line number 1\n

=== recursion 100 levels deep keeps each level's locals
args: yawk 'function depth(n,   mine) { mine = n; if (n < 100) depth(n + 1); return mine } function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) } BEGIN { print depth(1), fact(10) }'
stdout: "1 3628800\n"

=== return inside nested loops ends the call, and the caller's loops go on
args: yawk 'function find(v,   i, j) { for (i = 0; i < 5; i++) for (j = 0; j < 5; j++) if (i * j == v) return i "," j; return "none" } BEGIN { for (k = 0; k < 3; k++) out = out find(k * 4) " "; print out; while (1) { find(1); break }; print "done" }'
stdout: "0,0 1,4 2,4 \ndone\n"

=== a body that ends without return gives the empty value
args: yawk 'function f() { x = 1 } BEGIN { v = f(); print "[" v "]", v + 0, length(v) }'
stdout: "[] 0 0\n"

=== a returned variable's value is the caller's own
args: yawk 'function get() { return g } BEGIN { g = "v"; r = get() g; g = "w"; print r, get() }'
stdout: "vv w\n"

=== unbounded recursion ends with a fatal error
args: yawk 'function f(n) { return f(n + 1) } BEGIN { f(1) }'
stderr~: .*yawk: fatal error: function call or expression nesting too deep\n.*
status: 1

=== exit inside a function still hands an array made there back to the caller
args: yawk 'function f(a) { a["k"] = "v"; exit 2 } BEGIN { f(x) } END { print x["k"] }'
stdout: "v\n"
status: 2

=== an array that split makes of a parameter comes back through the levels too
args: yawk 'function f(a) { return split("x y z", a) } function g(b) { return f(b) } BEGIN { print g(arr), arr[3]; print f(arr), (2 in arr) }'
stdout: "3 z\n3 1\n"

# a local array dies with its call; 300,000 calls would hold some 400 MB otherwise
=== the array of a local is freed when the call ends, one handed back is kept
sh: ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0" "$YAWK" 'function f(p, arg,   loc) { loc[p] = p; loc[p "x"]; arg[p] = p; return p } BEGIN { for (i = 0; i < 300000; i++) f(i); f(7, u); f(8, u); while ((getline l < "/proc/self/status") > 0) if (l ~ /^VmHWM/) { split(l, kb); print (kb[2] < 150000 ? "bounded" : "grew to " kb[2] " kB") } for (k in u) print k, u[k] }'
stdout: "bounded\n8 8\n7 7\n"
timeout: 40
