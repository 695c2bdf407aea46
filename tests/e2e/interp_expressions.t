# Expressions: arithmetic, evaluation order of stores, comparison rules,
# truth values, matching and the program position in diagnostics.

=== arithmetic, with division and remainder by zero giving 0
args: yawk 'BEGIN { print 7 / 0, 7 % 0, -7 % 3, 7.5 % 2, 2 ^ 3 ^ 2, 1 - 2 - 3, 7 / 2; x = 5; x /= 0; y = 5; y %= 0; print x, y }'
stdout: "0 0 -1 1.5 512 -4 3.5\n0 0\n"

=== a store evaluates its right side before resolving the target
args: yawk 'BEGIN { i = 1; x[i] = i++; for (k in x) print k, x[k]; j = 1; a[j] = (j = 3); print (1 in a), (3 in a) }'
stdout: "2 1\n0 1\n"

=== a compound store reads the target before evaluating its right side
args: yawk 'BEGIN { x = 1; x += (x = 5); print x; y = 2; y *= (y = 10) + y; print y }'
stdout: "6\n40\n"

=== increments return the old value (post) or the variable's value (pre)
args: yawk 'BEGIN { i = 5; print i++, i, ++i, i--, --i, i; s = "3x"; s++; print s }'
stdout: "5 6 7 7 5 5\n4\n"

=== a value survives a second operand that replaces it
args: yawk 'BEGIN { x = "old"; print x (x = "new"); y = 1; print y + (y = 10); n = 0; print n (n++) n }'
stdout: "oldnew\n11\n001\n"

=== logical operators short-circuit and give 0 or 1
args: yawk 'BEGIN { print (0 && x++), x + 0, (1 || y++), y + 0, !"", !"a", ("a" && 2), (0 || "") }'
stdout: "0 0 1 0 1 0 1 0\n"

=== the conditional expression evaluates only the chosen arm
args: yawk 'BEGIN { a = 1 ? "yes" : n++; b = 0 ? n++ : "no"; print a, b, n + 0, (0 ? 1 : 2 ? 3 : 4) }'
stdout: "yes no 0 3\n"

=== fields that look numeric compare as numbers, others as strings
args: yawk '{ print ($1 > $2), ($1 > "9"), ($3 > 10), ($3 < "b"), ($1 == "10.0"), ($4 == 0) }' data
file data: "10 9 abc 0.0\n"
stdout: "1 1 1 1 1 1\n"

=== strings compare by bytes unless both look numeric
args: yawk 'BEGIN { print ("abc" < "abd"), ("ab" < "abc"), ("" == ""), ("10" < "9"), ("10" < "9x"), ("a" > ""), (2 == "2"), ("\344" > "a") }'
stdout: "1 1 1 0 1 1 1 1\n"

=== a string used as a number once compares numerically afterwards
args: yawk 'BEGIN { s = " 12 "; print (s == 12); t = " 12 "; t + 0; print (t == 12) }'
stdout: "0\n1\n"

=== the string form decides truth once it is current
args: yawk 'BEGIN { x = 0; if (x) print "no"; y = x ""; if (x) print "string 0 is true"; z = "0"; if (z) print "constant 0 string"; if (0.0) print "no"; if ($1) print "no" }'
stdout: "string 0 is true\nconstant 0 string\n"

=== regular expression matching, constant and dynamic
args: yawk 'BEGIN { s = "hello"; print (s ~ /l+/), (s !~ /^h/), (s ~ "l" "o$"), ("a.c" ~ "a\\.c"), ("abc" ~ "a\\.c"); re = "^[0-9]+$"; for (i = 0; i < 3; i++) n += ("12" i ~ re); print n }'
stdout: "1 0 1 1 0\n3\n"

=== IGNORECASE folds constants and dynamic patterns, and can be turned off again
args: yawk 'BEGIN { for (i = 0; i < 2; i++) { IGNORECASE = 1 - i; print ("ABC" ~ /b/), ("ABC" ~ "b"), ("ABC" !~ /b/) } }'
stdout: "1 1 0\n0 0 1\n"

=== in strict mode IGNORECASE is an ordinary variable
args: awk 'BEGIN { IGNORECASE = 1; print ("ABC" ~ /b/), ("ABC" ~ "b") }'
stdout: "0 0\n"

=== a function name used as a value is fatal
args: yawk 'function f() { return 1 } BEGIN { x = f + 1 }'
stderr~: .*fatal error: function `f' called with space between name and \(,\nor used in other expression context\n.*
status: 1

=== concatenation of numbers uses OFMT for non-integers only
args: yawk 'BEGIN { OFMT = "%.2f"; x = 3.14159; print x, x ""; print 2147483648 "", 1e6 "", -0 "" }'
stdout: "3.14 3.14\n2147483648.00 1000000.00 -0.00\n"

=== a number held in OFMT converts itself with the default format
args: yawk 'BEGIN { OFMT = 1; print length(OFMT); OFMT = 0.123456789 + 1; print index(OFMT, 5), OFMT; x = 3.5; print x "" }'
stdout: "1\n1.12346 1.12346\n1.12346\n"

=== messages name the program file of the statement, never a variable or function
file a.awk: "BEGIN { a = 1 }\n"
file b.awk: "function h(v) { return $v }\n"
file c.awk: "BEGIN {\n  print h(-3)\n}\n"
args: yawk -f a.awk -f b.awk -f c.awk
stderr~: yawk: fatal error: attempt to access field -3\n\n source line number \d+, file `b\.awk'\n
status: 1

=== a string's number is the nearest double to its decimal prefix, sign included
args: yawk 'BEGIN { n = split("0.1|-0.3| +5.|.5|-0|123456789012345|1234567890123456|0.000000000000001|3.14159x|1e3|-.25e1|99999999999999.9", v, "|"); for (i = 1; i <= n; i++) printf "%.17g %.17g\n", v[i] + 0, -v[i] }'
stdout: <<END
0.10000000000000001 -0.10000000000000001
-0.29999999999999999 0.29999999999999999
5 -5
0.5 -0.5
0 0
123456789012345 -123456789012345
1234567890123456 -1234567890123456
1.0000000000000001e-15 -1.0000000000000001e-15
3.1415899999999999 -3.1415899999999999
1000 -1000
-2.5 2.5
99999999999999.906 -99999999999999.906
END
