# Arrays: element identity, creation by reference, subscript lists, the order
# of for-in, and deletion or creation of elements during a scan.

=== for-in visits buckets in order, newest first within a bucket
args: yawk 'BEGIN { split("10 a 2 abc 1", w); for (i = 1; i <= 5; i++) a[w[i]]; a[""]; for (k in a) printf "[%s]", k; print ""; b["a"]; b["sy"]; b["tw"]; b["b"]; for (k in b) printf "%s ", k; print "" }'
stdout: "[][abc][1][a][2][10]\ntw sy a b \n"

=== the order of for-in after the index grew, lost elements and got some back
args: yawk 'function show(arr,  k, n, v, s, i) { for (k in arr) v[++n] = k; s = n; for (i = 1; i <= 12; i++) s = s " " v[i]; s = s " ..."; for (i = n - 3; i <= n; i++) s = s " " v[i]; print s } BEGIN { for (i = 1; i <= 3000; i++) { a["k" i]; b[i] } for (i = 3; i <= 3000; i += 3) { delete a["k" i]; delete b[i] } for (i = 3; i <= 30; i += 3) { a["k" i]; b[i] } show(a); show(b) }'
stdout: "2010 k998 k1001 k4 k1021 k1013 k8 k1201 k1121 k1105 k1033 k1025 k1009 ... k878 k994 k986 k898\n2010 2602 2530 2522 2506 2450 2434 2426 2362 2354 2338 2290 2282 ... 593 577 569 497\n"

=== whole-number subscripts of every width and sign are kept as their digits
args: yawk 'BEGIN { n = split("-2147483648 2147483647 100 99 -5 0 10 1 -10 123456 -99999 2147483648 7", w, " "); for (i = 1; i <= n; i++) a[w[i] + 0] = i; for (k in a) printf "%s=%s ", k, a[k]; print ""; print (-5 in a), ("-99999" in a), (2147483647 in a), ("123456" in a), (1e2 in a) }'
stdout: "-5=5 -99999=11 99=4 2.14748e+09=12 0=6 -10=9 123456=10 1=8 100=3 10=7 7=13 2147483647=2 -2147483648=1 \n1 1 1 1 1\n"

=== referencing an element creates it; a membership test does not
args: yawk 'BEGIN { x = a["x"]; print ("x" in a), ("y" in a), ("y" in a); if (a["z"] == "") print ("z" in a) }'
stdout: "1 0 0\n1\n"

=== a subscript list is joined with SUBSEP
args: yawk 'BEGIN { a[1, 2] = "j"; print a["1" SUBSEP "2"], ((1, 2) in a); SUBSEP = ":"; b[1, 2] = 3; for (k in b) print k; print ((1, 2) in b), ("1:2" in b) }'
stdout: "j 1\n1:2\n1 1\n"

=== numbers and numeric strings that are equal name one element, other strings do not
args: yawk 'BEGIN { a[1] = "n"; a["1"] = a["1"] "s"; a[01] = a[01] "z"; a["01"] = "other"; a[0.1 + 0.2] = "sum"; a[0.3] = "lit"; print a[1], a["01"], a["0.3"], a[0.1 + 0.2]; for (k in a) n++; print n }'
stdout: "nsz other lit sum\n4\n"

=== a subscript that is neither plain digits nor text is found again by the value a scan hands out
args: yawk 'BEGIN { a[0.1 + 0.2] = "sum"; a[1.5] = "half"; a[log(-1)] = "nan"; for (k in a) { if (a[k] == "") print "lost", k; delete a[k]; n++ } print n, length(a) }'
stdout: "3 0\n"

=== such a subscript and the value it was made from find each other, whatever CONVFMT becomes
args: yawk 'BEGIN { CONVFMT = "%.2g"; x = 3.14159; a[x] = 1; CONVFMT = "%.6g"; for (k in a) { print k, (k in a), a[k], (x in a); delete a[k] } print length(a) }'
stdout: "3.14159 1 1 1\n0\n"

=== under --posix the subscript keeps the text CONVFMT gave it; the value itself is converted anew
args: yawk --posix 'BEGIN { CONVFMT = "%.2g"; x = 3.14159; a[x] = 1; CONVFMT = "%.6g"; for (k in a) { print k, (k in a), a[k], (x in a); delete a[k] } print length(a) }'
stdout: "3.1 1 1 0\n0\n"

=== an unset variable as subscript is the empty string
args: yawk 'BEGIN { a[u] = 1; print ("" in a), (0 in a), length(u) }'
stdout: "1 0 0\n"

=== deleting the element just visited does not disturb the scan
args: yawk 'BEGIN { for (i = 0; i < 50; i++) a[i]; for (k in a) { delete a[k]; n++ } for (k in a) left++; print n, left + 0 }'
stdout: "50 0\n"

=== deleting the element a scan would visit next skips it; the scan goes on
args: yawk 'BEGIN { b["a"]; b["sy"]; b["tw"]; b["b"]; for (k in b) { out = out k " "; if (k == "tw") delete b["sy"] } print out }'
stdout: "tw a b \n"

=== deleting the head of a chain keeps the rest of the chain
args: yawk 'BEGIN { a["0"] = "zero"; a["abc"] = "x"; delete a["abc"]; print ("abc" in a), a["0"]; delete a["none"]; delete nothing["x"]; print length(a["0"]) }'
stdout: "0 zero\n4\n"

=== elements made during a scan are visited when their bucket comes later
args: yawk 'BEGIN { a["abc"]; for (k in a) { seen = seen "[" k "]"; if (k == "abc") { a["a"]; a[""] } } print seen }'
stdout: "[abc][a]\n"

=== clearing the array during a scan ends the scan
args: yawk 'BEGIN { for (i = 0; i < 20; i++) a[i]; for (k in a) { n++; split("", a) } for (k in a) m++; print n, m + 0 }'
stdout: "1 0\n"

=== a break out of a scan, and a new scan of the same array
args: yawk 'BEGIN { a["x"]; a["y"]; for (k in a) break; for (k in a) n++; print n }'
stdout: "2\n"

=== many elements stay reachable by number and by string
args: yawk 'BEGIN { for (i = 0; i < 200000; i++) a[i] = i; for (i = 0; i < 200000; i += 997) if (a[i ""] != i || !((i "") in a)) bad++; for (k in a) n++; for (i = 0; i < 200000; i += 2) delete a[i]; for (k in a) m++; print n, m, bad + 0, (1 in a), (2 in a) }'
stdout: "200000 100000 0 1 0\n"

=== delete without a subscript empties the whole array, also through a parameter
args: yawk 'function wipe(x) { delete x } BEGIN { a[1]; a[2]; delete a; print length(a), (1 in a); a[3] = "c"; print length(a), a[3]; b["k"]; wipe(b); print length(b); delete never; never[1]; print length(never) }'
stdout: "0 0\n1 c\n0\n1\n"

=== delete of a whole array in the middle of its scan ends the scan
args: yawk 'BEGIN { for (i = 0; i < 20; i++) a[i]; for (k in a) { n++; delete a } print n, length(a) }'
stdout: "1 0\n"

=== delete of a function name is fatal; an empty subscript list stays a syntax error
sh: "$YAWK" 'function f() { return 1 } BEGIN { delete f }' 2>&1 | head -1; "$YAWK" 'BEGIN { delete a[] }' 2>&1 | tail -1
stdout~: .*: fatal error: function `f' called with space between name and \(,\n +\^ parse error\n
