# --posix: numbers, strnums, comparisons and conversions.  Each title states the rule shown.

=== string constants are strings: "10" < "9" compares the text
args: yawk --posix 'BEGIN { print ("10" < "9"), ("abc" < "abd"), ("a" < "b"), ("" < "a") }'
stdout: "1 1 1 1\n"

=== beside it, the default dialect compares two numeric-looking constants as numbers
args: yawk 'BEGIN { print ("10" < "9") }'
stdout: "0\n"

=== fields that look numeric compare as numbers
sh: echo '10 9 abc' | "$YAWK" --posix '{ print ($1 < $2), ($1 > $2), ($3 > $1) }'
stdout: "0 1 1\n"

=== a strnum may have blanks around it, a sign, a decimal point and an exponent
sh: printf ' +1.5e1 |15|  -.5|-0.5|1e3|1000|.|0\n' | "$YAWK" --posix -F'|' '{ print ($1 == $2), ($3 == $4), ($5 == $6), ($7 == 0), ($8 == 0) }'
stdout: "1 1 1 0 1\n"

=== beside it, the default dialect takes only plain decimals from input as numbers
sh: echo '1e3 1000' | "$YAWK" '{ print ($1 == $2) }'
stdout: "0\n"

=== hexadecimal, inf and nan in the input are strings
sh: echo '0x1A 26 inf nan' | "$YAWK" --posix '{ print ($1 == $2), ($1 < 1), ($3 > 1), ($4 == "nan") }'
stdout: "0 1 1 1\n"

=== a strnum compared with a string constant compares as a string
sh: echo '10' | "$YAWK" --posix '{ print ($1 < "9"), ($1 == "10"), ($1 == "10.0"), ($1 == 10.0) }'
stdout: "1 1 0 1\n"

=== a number compared with a string constant compares as a string
args: yawk --posix 'BEGIN { print (10 < "9"), (2 == "2"), (2 == "2.0") }'
stdout: "1 1 0\n"

=== the truth of a strnum is its number: a field 0 is false
sh: printf '0\n0.0\n 0 \n00\nx\n\n1\n' | "$YAWK" --posix '{ print NR, ($1 ? "true" : "false"), ($0 ? "true" : "false") }'
stdout: "1 false false\n2 false false\n3 false false\n4 false false\n5 true true\n6 false false\n7 true true\n"

=== beside it, the default dialect's field 0 is true
sh: echo 0 | "$YAWK" '$1'
stdout: "0\n"

=== a string constant "0" is true, the number 0 false
args: yawk --posix 'BEGIN { if ("0") printf "string "; if (!0) printf "number "; if (!"") print "empty" }'
stdout: "string number empty\n"

=== uninitialized compares equal to both 0 and ""
args: yawk --posix 'BEGIN { print (u == 0), (u == ""), (u < 1), (u < "a") }'
stdout: "1 1 1 1\n"

=== a field beyond NF is uninitialized: it equals 0 and ""
sh: echo 'a b' | "$YAWK" --posix '{ print ($9 == 0), ($9 == ""), NF }'
stdout: "1 1 2\n"

=== beside it, the default dialect's field beyond NF is the empty string, not 0
sh: echo 'a b' | "$YAWK" '{ print ($9 == 0) }'
stdout: "0\n"

=== an empty field is a string, not uninitialized
sh: echo 'a,,b' | "$YAWK" --posix -F, '{ print ($2 == 0), ($2 == "") }'
stdout: "0 1\n"

=== assigning a strnum copies its strnum-ness
sh: echo '10 9' | "$YAWK" --posix '{ a = $1; b = $2; print (a < b) }'
stdout: "0\n"

=== concatenation makes a string: a strnum joined with "" compares as text
sh: echo '10 9' | "$YAWK" --posix '{ print ($1 "" < $2 ""), ($1 + 0 < $2 + 0) }'
stdout: "1 0\n"

=== getline var gives a strnum
sh: printf '10\n9\n' > f; "$YAWK" --posix 'BEGIN { getline a < "f"; getline b < "f"; print (a < b) }'
stdout: "0\n"

=== cmd | getline gives strnums too
args: yawk --posix 'BEGIN { "echo 10; echo 9" | getline a; "echo 10; echo 9" | getline b; print (a < b) }'
stdout: "0\n"

=== split elements are strnums
args: yawk --posix 'BEGIN { split("10 9", p); print (p[1] < p[2]); split("10:9", q, ":"); print (q[1] < q[2]) }'
stdout: "0\n0\n"

=== -v and operand assignments that look numeric are strnums
sh: echo x > f; "$YAWK" --posix -v a=10 '{ print (a < b), (a < "9") }' b=9 f
stdout: "0 1\n"

=== ARGV and ENVIRON elements are strnums
sh: N=10 "$YAWK" --posix 'BEGIN { print (ARGV[1] < ARGV[2]), (ENVIRON["N"] > 9), (ENVIRON["N"] < "9") }' 10 9
stdout: "0 1 1\n"

=== FILENAME is a strnum where it looks numeric
sh: echo x > 10; "$YAWK" --posix '{ print (FILENAME > 9) }' 10
stdout: "1\n"

=== a for-in subscript is a string
args: yawk --posix 'BEGIN { a[10]; for (k in a) print (k < 9), (k == 10) }'
stdout: "1 1\n"

=== arithmetic results are numbers, whatever their operands were
sh: echo '10 9' | "$YAWK" --posix '{ x = $1 * 1; y = $2 * 1; print (x < y), (x "" < y "") }'
stdout: "0 1\n"

=== CONVFMT starts as "%.6g"; assigning it changes the conversions made after
args: yawk --posix 'BEGIN { print CONVFMT; x = 3.14159265; s = x ""; CONVFMT = "%.2f"; t = (x + 0) ""; print s, t }'
stdout: "%.6g\n3.14159 3.14\n"

=== a number converted before CONVFMT changes converts again with the new CONVFMT in every string use
args: yawk --posix 'BEGIN { x = 3.14159265; y = x ""; w = x; CONVFMT = "%.2g"; z = x ""; a[x]; for (k in a) print k; printf "%s %s %s\n", y, z, w; print length(x), index(x, "1"), (x == "3.1"), (x ~ /^3\.1$/); CONVFMT = "%.3g"; print x "", w ""; CONVFMT = "%.2g"; print x "" }'
stdout: "3.1\n3.14159 3.1 3.1\n3 3 1 1\n3.14 3.14\n3.1\n"

=== a stored converted number follows CONVFMT, changed many times, also inside a function and after the changes stop
args: yawk --posix 'function f(v) { CONVFMT = "%." (v % 5 + 1) "g"; return x "" } BEGIN { x = 1 / 3; s = x ""; for (i = 0; i < 300; i++) t = t f(i) ";"; CONVFMT = "%.6g"; print substr(t, 1, 34), substr(t, length(t) - 29); print x "", s }'
stdout: "0.3;0.33;0.333;0.3333;0.33333;0.3; 0.3;0.33;0.333;0.3333;0.33333;\n0.333333 0.333333\n"

=== beside it, CONVFMT is an ordinary variable in the default dialect
args: yawk 'BEGIN { print "[" CONVFMT "]" }'
stdout: "[]\n"

=== OFMT applies to print only; concatenation and subscripts use CONVFMT
args: yawk --posix 'BEGIN { OFMT = "%.2f"; CONVFMT = "%.3f"; x = 3.14159; print x; print x ""; a[x] = 1; for (k in a) print k }'
stdout: "3.14\n3.142\n3.142\n"

=== integral values convert as integers whatever CONVFMT and OFMT say
args: yawk --posix 'BEGIN { CONVFMT = "%.2f"; OFMT = "%.2f"; x = 17; print x, x "", 2^40 "" }'
stdout: "17 17 1099511627776\n"

=== beyond 2^53, integral values convert through CONVFMT
args: yawk --posix 'BEGIN { print 2^53 "", 2^54 "", 2^60 }'
stdout: "9007199254740992 1.80144e+16 1.15292e+18\n"

=== a negative zero converts as 0
args: yawk --posix 'BEGIN { x = -0; print x, x "", -0.0 "" }'
stdout: "0 0 0\n"

=== a string's number is its longest numeric prefix, blanks skipped
args: yawk --posix 'BEGIN { print " 12abc" + 0, "1e2x" + 0, "-.5." + 0, "e5" + 0 }'
stdout: "12 100 -0.5 0\n"

=== %c of a strnum that looks numeric is the character of that code
sh: echo '65 A9' | "$YAWK" --posix '{ printf "%c%c\n", $1, $2 }'
stdout: "AA\n"

=== %c of a string constant that looks numeric is its first character
args: yawk --posix 'BEGIN { printf "%c\n", "65" }'
stdout: "6\n"

=== printf %d of a strnum takes its number; %s keeps its text
sh: echo ' 0012 ' | "$YAWK" --posix '{ printf "%d [%s]\n", $0, $0 }'
stdout: "12 [ 0012 ]\n"

=== a field assigned a string constant is a string
sh: echo '5' | "$YAWK" --posix '{ $1 = "10"; print ($1 < 9) }'
stdout: "1\n"

=== a field assigned a number is a number
sh: echo '5' | "$YAWK" --posix '{ $1 = 10; print ($1 < 9), $0 }'
stdout: "0 10\n"

=== sub on a strnum makes it a string
sh: echo '15' | "$YAWK" --posix '{ x = $1; sub(/5/, "0", x); print (x < 9), x }'
stdout: "1 10\n"

=== a comparison is numeric when both sides are numbers: 1e3 == 1000
args: yawk --posix 'BEGIN { print (1e3 == 1000), (0.1 + 0.2 == 0.3), (1/3 == 1/3) }'
stdout: "1 0 1\n"

=== an infinity equals itself and is not below itself, whether it is compared with a constant, a variable, a sum or a loop bound
args: yawk --posix 'BEGIN { x = 1e400; y = -log(0); print (x == 1e400), (x < 1e400), (x <= 1e400), (x != 1e400), (x == y), (x + 0 == 1e400), (1e400 == 2e400), (-x < -1e400); for (i = 1e400; i <= 1e400; i++) if (++n > 2) break; print n }'
stdout: "1 0 1 0 1 1 1 0\n3\n"

=== beside it, the default dialect subtracts: an infinity is not equal to itself and counts as below
args: yawk 'BEGIN { x = 1e400; y = -log(0); print (x == 1e400), (x < 1e400), (x == y), (x + 0 == 1e400) }'
stdout: "0 1 0 0\n"
