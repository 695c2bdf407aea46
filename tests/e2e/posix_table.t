# --posix: a table of small POSIX awk programs with the output the POSIX
# definition gives them.  Each title names the rule the row shows.

=== lexical: string escapes \" \\ \a \b \f \n \r \t \v and octal \ooo
sh: "$YAWK" --posix 'BEGIN { printf "%s", "\"\\\a\b\f\n\r\t\v\101\0610" }' | od -An -c | tr -s ' '
stdout: " \" \\ \\a \\b \\f \\n \\r \\t \\v A 1 0\n"

=== lexical: a backslash-newline continues a line; # starts a comment
args: yawk --posix -f p.awk
file p.awk: <<EOF
BEGIN { x = 1 + \
2  # the rest is a comment
print x }
EOF
stdout: "3\n"

=== lexical: newlines are allowed after {, &&, ||, comma, do and else
args: yawk --posix -f p.awk
file p.awk: <<EOF
BEGIN { if (1 &&
1 ||
0) printf "%s %s\n",
"a",
"b"; do
n++
while (n < 3); if (0) x = 1; else
print n }
EOF
stdout: "a b\n3\n"

=== program: a pattern without an action prints $0
sh: printf 'a\nb\n' | "$YAWK" --posix '/b/'
stdout: "b\n"

=== program: an action without a pattern runs for every record
sh: printf 'a\nb\n' | "$YAWK" --posix '{ print NR ":" $0 }'
stdout: "1:a\n2:b\n"

=== program: several BEGIN and END actions run in the order written
sh: echo x | "$YAWK" --posix 'END { print "e1" } BEGIN { print "b1" } { print } BEGIN { print "b2" } END { print "e2" }'
stdout: "b1\nb2\nx\ne1\ne2\n"

=== program: a BEGIN-only program reads no input
args: yawk --posix 'BEGIN { print "only" }' /nonexistent/file
stdout: "only\n"

=== patterns: a range pattern runs from a record matching the first to one matching the second
sh: printf '1\nstart\n2\nend\n3\nstart\n4\n' | "$YAWK" --posix '/start/, /end/'
stdout: "start\n2\nend\nstart\n4\n"

=== patterns: a range whose two patterns match one record covers that record only
sh: printf 'ab\nc\nab\n' | "$YAWK" --posix '/a/, /b/ { print NR }'
stdout: "1\n3\n"

=== patterns: an expression pattern is true when it is a non-zero number or a non-empty string
sh: printf '1\n2\n3\n' | "$YAWK" --posix 'NR % 2'
stdout: "1\n3\n"

=== expressions: * / % bind tighter than + -, which are left-associative
args: yawk --posix 'BEGIN { print 2 + 3 * 4, 10 - 4 - 3, 7 % 4 * 2, 2 * 3 % 4 }'
stdout: "14 3 6 2\n"

=== expressions: ^ is right-associative and binds tighter than unary minus
args: yawk --posix 'BEGIN { print 2 ^ 3 ^ 2, -2 ^ 2, (-2) ^ 2, 2 ^ -1 }'
stdout: "512 -4 4 0.5\n"

=== expressions: ! binds like unary minus, looser than ^ and tighter than * + and comparison
args: yawk --posix 'BEGIN { x = 5; y = 0.5; print !x ^ 0, -x ^ 0, !0 * 3, !x + 1, !x - 1, (!y < 1), !x "a", 2 ^ !x }'
stdout: "0 -1 3 1 -1 1 0a 1\n"

=== expressions: in binds looser than comparison and match, tighter than &&
args: yawk --posix 'BEGIN { a[1]; a["x1"]; print (1 < 2 in a), (2 ~ 2 in a), ("x" 1 in a), (0 in a || 1 in a), (3 in a ? "y" : "n"); for (k in a) n++; print n }'
stdout: "1 1 1 1 n\n2\n"

=== beside it, the default dialect's in binds tighter than comparison and match
args: yawk 'BEGIN { a[1]; print (1 < 2 in a), (2 ~ 2 in a) }'
stdout: "0 0\n"

=== expressions: x -1 is a subtraction; concatenation binds looser than binary minus
args: yawk --posix 'BEGIN { x = 5; print x -1, x " " -1, 1 " " 2 - 1 }'
stdout: "4 5-1 1 1\n"

=== expressions: concatenation binds tighter than comparison
args: yawk --posix 'BEGIN { print ("a" "b" == "ab"), ("x" 1 < "x2") }'
stdout: "1 1\n"

=== expressions: assignment is right-associative and yields the value assigned
args: yawk --posix 'BEGIN { a = b = c = 4; print a, b, c, (d = 2) + 1 }'
stdout: "4 4 4 3\n"

=== expressions: ?: is right-associative
args: yawk --posix 'BEGIN { x = 2; print x == 1 ? "one" : x == 2 ? "two" : "many" }'
stdout: "two\n"

=== expressions: && and || short-circuit and yield 1 or 0
args: yawk --posix 'BEGIN { print (2 && "a"), (0 || ""), (0 && x++), x + 0, (1 || y++), y + 0 }'
stdout: "1 0 0 0 1 0\n"

=== expressions: ! of a number, a string and uninitialized
args: yawk --posix 'BEGIN { print !0, !1, !"", !"a", !x, !"0" }'
stdout: "1 0 1 0 1 0\n"

=== expressions: pre- and post-increment and decrement
args: yawk --posix 'BEGIN { i = 5; print i++, i, ++i, i--, --i }'
stdout: "5 6 7 7 5\n"

=== expressions: the compound assignments += -= *= /= %= ^=
args: yawk --posix 'BEGIN { x = 10; x += 5; printf "%s ", x; x -= 3; printf "%s ", x; x *= 2; printf "%s ", x; x /= 8; printf "%s ", x; x %= 2; printf "%s ", x; x ^= 3; print x }'
stdout: "15 12 24 3 1 1\n"

=== expressions: % keeps the sign of the dividend and works on fractions
args: yawk --posix 'BEGIN { print -7 % 3, 7 % -3, 5.5 % 2 }'
stdout: "-1 1 1.5\n"

=== expressions: a string's numeric value is its leading number
args: yawk --posix 'BEGIN { print "3x" + 0, " 12 " + 1, ".5" + 0, "1e3" + 0, "x" + 0, "-2.5e-1" * 4, "+7" + 0 }'
stdout: "3 13 0.5 1000 0 -1 7\n"

=== expressions: an uninitialized variable is "" and 0
args: yawk --posix 'BEGIN { print length(u), u + 0, "[" u "]", (u == 0), (u == "") }'
stdout: "0 0 [] 1 1\n"

=== expressions: the in operator tests membership without creating the element
args: yawk --posix 'BEGIN { a["x"]; print ("x" in a), ("y" in a), length(a) }'
stdout: "1 0 1\n"

=== expressions: a reference to an element creates it
args: yawk --posix 'BEGIN { if (a["k"] == "") n = length(a); print n }'
stdout: "1\n"

=== arrays: (i, j) in a and a[i, j] use SUBSEP
args: yawk --posix 'BEGIN { a[1, 2] = 3; SUBSEP = ":"; b[1, 2] = 4; for (k in b) print k; print ((1, 2) in b), ((1, 2) in a) }'
stdout: "1:2\n1 0\n"

=== arrays: delete an element, then the whole array
args: yawk --posix 'BEGIN { a[1]; a[2]; a[3]; delete a[2]; printf "%d %d ", length(a), (2 in a); delete a; print length(a) }'
stdout: "2 0 0\n"

=== arrays: for (k in a) visits every element once
args: yawk --posix 'BEGIN { for (i = 1; i <= 5; i++) a[i] = i * i; for (k in a) s += a[k]; print s }'
stdout: "55\n"

=== functions: parameters are local; scalars pass by value, arrays by reference
args: yawk --posix 'function f(s, arr,   local) { s = "changed"; arr["k"] = "set"; local = 1 } BEGIN { s = "kept"; f(s, a); print s, a["k"], local "" }'
stdout: "kept set \n"

=== functions: recursion with return values
args: yawk --posix 'function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) } BEGIN { print fact(10) }'
stdout: "3628800\n"

=== functions: extra parameters are uninitialized locals, a local array too
args: yawk --posix 'function f(x,   t, arr) { arr[1] = x; t = t "+" x; return t length(arr) } BEGIN { print f(1), f(2) }'
stdout: "+11 +21\n"

=== functions: return without a value gives the uninitialized value
args: yawk --posix 'function f() { return } BEGIN { x = f(); print length(x), x + 0 }'
stdout: "0 0\n"

=== functions: a function may be called before its definition
args: yawk --posix 'BEGIN { print twice(4) } function twice(n) { return 2 * n }'
stdout: "8\n"

=== statements: if, else if, else
args: yawk --posix 'BEGIN { for (i = 0; i < 3; i++) if (i == 0) printf "zero "; else if (i == 1) printf "one "; else print "other" }'
stdout: "zero one other\n"

=== statements: while, do-while, for, break and continue
args: yawk --posix 'BEGIN { while (i < 10) { i++; if (i % 2) continue; if (i > 6) break; s = s i } do j++; while (j < 0); for (;;) { k++; if (k == 3) break } print s, j, k }'
stdout: "246 1 3\n"

=== statements: next stops the rules for this record
sh: printf '1\n2\n3\n' | "$YAWK" --posix '$1 == 2 { next } { print }'
stdout: "1\n3\n"

=== statements: nextfile goes on with the next operand
sh: printf 'a\nb\n' > f1; printf 'c\nd\n' > f2; "$YAWK" --posix 'FNR == 2 { nextfile } { print FILENAME, $0 }' f1 f2
stdout: "f1 a\nf2 c\n"

=== statements: exit in a rule skips the rest of the input but runs END
sh: printf '1\n2\n3\n' | "$YAWK" --posix '{ print } $1 == 2 { exit } END { print "end" }'
stdout: "1\n2\nend\n"

=== statements: exit expr sets the exit status
sh: "$YAWK" --posix 'BEGIN { exit 3 }'; echo "rc=$?"
stdout: "rc=3\n"

=== statements: exit without an expression keeps the status of an earlier exit expr; a later exit expr replaces it
sh: "$YAWK" --posix 'BEGIN { exit 3 } END { exit }'; echo "rc=$?"; echo a | "$YAWK" --posix '{ exit 4 } END { print "end"; exit }'; echo "rc=$?"; "$YAWK" --posix 'BEGIN { exit 3 } END { exit 0 }'; echo "rc=$?"; "$YAWK" --posix 'BEGIN { exit }'; echo "rc=$?"
stdout: "rc=3\nend\nrc=4\nrc=0\nrc=0\n"

=== beside it, the default dialect's exit without an expression sets the status to 0
sh: "$YAWK" 'BEGIN { exit 3 } END { exit }'; echo "rc=$?"
stdout: "rc=0\n"

=== statements: exit in BEGIN skips the input and still runs END
sh: echo x | "$YAWK" --posix 'BEGIN { print "b"; exit } { print "rule" } END { print "e" }'
stdout: "b\ne\n"

=== statements: a block of statements separated by newlines and semicolons
args: yawk --posix -f p.awk
file p.awk: <<EOF
BEGIN { a = 1; b = 2
c = 3 ; ; print a b c }
EOF
stdout: "123\n"

=== output: print with no arguments prints $0; with commas, OFS between items and ORS after
sh: echo 'a b' | "$YAWK" --posix 'BEGIN { OFS = "-"; ORS = "|\n" } { print; print $1, $2; print $1 $2 }'
stdout: "a b|\na-b|\nab|\n"

=== output: print with a parenthesized list
args: yawk --posix 'BEGIN { print("a", "b") }'
stdout: "a b\n"

=== output: print > file truncates once per run, >> appends
sh: echo old > f; echo old > g; "$YAWK" --posix 'BEGIN { print "1" > "f"; print "2" > "f"; print "3" >> "g" }'; cat f g
stdout: "1\n2\nold\n3\n"

=== output: close of a file lets it be read back; reopening > truncates it again
sh: "$YAWK" --posix 'BEGIN { print "one" > "f"; close("f"); getline x < "f"; close("f"); print x; print "two" > "f"; close("f"); while ((getline y < "f") > 0) print y }'
stdout: "one\ntwo\n"

=== output: print > expression: the target is a string expression
sh: "$YAWK" --posix 'BEGIN { n = 2; print "x" > ("out" n); close("out2"); getline l < "out2"; print l }'
stdout: "x\n"

=== output: print | cmd and close wait for the command's output
args: yawk --posix 'BEGIN { print "b" | "sort"; print "a" | "sort"; close("sort"); print "done" }'
stdout: "a\nb\ndone\n"

=== output: /dev/stdout and /dev/stderr
sh: "$YAWK" --posix 'BEGIN { print "out" > "/dev/stdout"; print "err" > "/dev/stderr" }' 2>err; cat err
stdout: "out\nerr\n"

=== printf: the conversions c d i o u x X e E f g G s and %%
args: yawk --posix 'BEGIN { printf "%c|%d|%i|%o|%u|%x|%X|%e|%E|%f|%g|%G|%s|%%\n", "hi", 42.9, -7, 8, 3, 255, 255, 1234.5, 0.00012, 3.14159, 100, 1e-10, "str" }'
stdout: "h|42|-7|10|3|ff|FF|1.234500e+03|1.200000E-04|3.141590|100|1E-10|str|%\n"

=== printf: width, precision, - and 0 flags
args: yawk --posix 'BEGIN { printf "[%5s][%-5s][%.2s][%5.1f][%-6d][%06.2f][%03d]\n", "ab", "ab", "abc", 3.14159, 42, 3.14159, 7 }'
stdout: "[   ab][ab   ][ab][  3.1][42    ][003.14][007]\n"

=== printf: the + space and # flags
args: yawk --posix 'BEGIN { printf "[%+d][% d][%#o][%#x][%#.3g][%+.1e]\n", 5, 5, 8, 255, 1, 12345 }'
stdout: "[+5][ 5][010][0xff][1.00][+1.2e+04]\n"

=== printf: * takes the width and the precision from the arguments
args: yawk --posix 'BEGIN { printf "[%*d][%-*d][%.*f]\n", 5, 42, 4, 7, 2, 3.14159 }'
stdout: "[   42][7   ][3.14]\n"

=== printf: the format is reused for nothing: extra arguments are ignored
args: yawk --posix 'BEGIN { printf "%s\n", "a", "b" }'
stdout: "a\n"

=== sprintf returns the formatted string
args: yawk --posix 'BEGIN { s = sprintf("%03d-%s", 5, "x"); print s, length(s) }'
stdout: "005-x 5\n"

=== length of a string, of a number's string, and of $0
sh: echo 'hello world' | "$YAWK" --posix '{ print length("abc"), length(12345), length(1/4), length }'
stdout: "3 5 4 11\n"

=== index gives the position of the first occurrence, or 0
args: yawk --posix 'BEGIN { print index("banana", "an"), index("banana", "x"), index("banana", "a") }'
stdout: "2 0 2\n"

=== match sets RSTART and RLENGTH, 0 and -1 when there is no match
args: yawk --posix 'BEGIN { print match("foobar", /o+/), RSTART, RLENGTH; print match("foobar", /z/), RSTART, RLENGTH }'
stdout: "2 2 2\n0 0 -1\n"

=== match with a regex from a string
args: yawk --posix 'BEGIN { re = "[0-9]+"; print match("ab123c", re), RLENGTH }'
stdout: "3 3\n"

=== split with a single-character separator, with a regex, and with the default FS
args: yawk --posix 'BEGIN { n = split("a:b:c", x, ":"); m = split("a1b22c", y, /[0-9]+/); k = split("  p  q ", z); print n, x[3], m, y[2], k, z[1] z[2] }'
stdout: "3 c 3 b 2 pq\n"

=== split clears the array first and returns the count; an empty string gives 0
args: yawk --posix 'BEGIN { a[9] = 1; n = split("x y", a); print n, (9 in a); print split("", a), length(a) }'
stdout: "2 0\n0 0\n"

=== split with a separator that does not occur gives the whole string
args: yawk --posix 'BEGIN { n = split("abc", a, ","); print n, a[1] }'
stdout: "1 abc\n"

=== sub replaces the first match and returns 1, or 0
args: yawk --posix 'BEGIN { s = "aaa"; print sub(/a/, "b", s), s; print sub(/x/, "y", s), s }'
stdout: "1 baa\n0 baa\n"

=== gsub replaces every match and returns the count
args: yawk --posix 'BEGIN { s = "banana"; print gsub(/a/, "o", s), s }'
stdout: "3 bonono\n"

=== sub and gsub without a target change $0 and re-split it
sh: echo 'a-b c' | "$YAWK" --posix '{ gsub(/-/, " "); print NF, $2 }'
stdout: "3 b\n"

=== sub on a field rebuilds $0 with OFS
sh: echo 'a b c' | "$YAWK" --posix 'BEGIN { OFS = ":" } { sub(/b/, "B", $2); print }'
stdout: "a:B:c\n"

=== tolower and toupper
args: yawk --posix 'BEGIN { print tolower("MiXeD 1"), toupper("MiXeD 1") }'
stdout: "mixed 1 MIXED 1\n"

=== arithmetic functions: sin cos atan2 exp log sqrt
args: yawk --posix 'BEGIN { printf "%.5f %.5f %.5f %.5f %.5f %.5f\n", sin(0), cos(0), atan2(0, -1), exp(1), log(10), sqrt(2) }'
stdout: "0.00000 1.00000 3.14159 2.71828 2.30259 1.41421\n"

=== srand returns the previous seed; the same seed gives the same sequence
args: yawk --posix 'BEGIN { srand(5); a = rand(); b = srand(5); c = rand(); print b, (a == c), srand() }'
stdout: "5 1 5\n"

=== system returns the command's exit status
args: yawk --posix 'BEGIN { print system("exit 2"), system("true") }'
stdout: "2 0\n"

=== records: NR counts all records, FNR those of the current file
sh: printf 'a\nb\n' > f1; printf 'c\n' > f2; "$YAWK" --posix '{ print FILENAME, NR, FNR }' f1 f2
stdout: "f1 1 1\nf1 2 2\nf2 3 1\n"

=== records: a single-character RS ends records
sh: printf 'a;b;c' | "$YAWK" --posix 'BEGIN { RS = ";" } { print NR ": " $0 }'
stdout: "1: a\n2: b\n3: c\n"

=== records: RS = "" separates records by blank lines; leading newlines are skipped
sh: printf '\n\np1 l1\np1 l2\n\n\n\np2\n' | "$YAWK" --posix 'BEGIN { RS = "" } { print NR ": " NF }'
stdout: "1: 4\n2: 1\n"

=== records: a change of FS applies from the next record
sh: printf 'a:b c\nd:e f\n' | "$YAWK" --posix '{ FS = ":"; print $1 }'
stdout: "a:b\nd\n"

=== fields: $(expr), $NF and $(NF-1)
sh: echo 'a b c d' | "$YAWK" --posix '{ i = 2; print $i, $NF, $(NF - 1), $(i + 1) }'
stdout: "b d c c\n"

=== fields: assigning $0 re-splits it and sets NF
sh: echo 'a b' | "$YAWK" --posix '{ $0 = "x y z"; print NF, $3 }'
stdout: "3 z\n"

=== fields: assigning a field rebuilds $0 with OFS
sh: echo 'a b c' | "$YAWK" --posix 'BEGIN { OFS = "|" } { $2 = "B"; print; print NF }'
stdout: "a|B|c\n3\n"

=== fields: $0 is unchanged until a field is assigned, whatever OFS is
sh: echo 'a   b' | "$YAWK" --posix 'BEGIN { OFS = "-" } { print; $1 = $1; print }'
stdout: "a   b\na-b\n"

=== fields: a tab FS keeps empty fields
sh: printf 'a\t\tb\n' | "$YAWK" --posix -F'\t' '{ print NF, "[" $2 "]" }'
stdout: "3 []\n"

=== fields: a single-blank FS ignores leading and trailing blanks
sh: echo '   a   b   ' | "$YAWK" --posix '{ print NF, $1 }'
stdout: "2 a\n"

=== fields: FS as a regex with alternatives
sh: echo 'a, b;c' | "$YAWK" --posix -F', |;' '{ print NF, $2, $3 }'
stdout: "3 b c\n"

=== getline: plain getline reads the next record into $0, NF, NR and FNR
sh: printf '1 a\n2 b c\n3\n' | "$YAWK" --posix 'NR == 1 { getline; print $0, NF, NR, FNR }'
stdout: "2 b c 3 2 2\n"

=== getline: the result is 1 for a record, 0 at the end, -1 for a file that cannot be read
sh: echo only | "$YAWK" --posix '{ print (getline), (getline x < "/nonexistent/f") }'
stdout: "0 -1\n"

=== getline var < file reads lines into var and leaves NR alone
sh: printf 'l1\nl2\n' > f; echo x | "$YAWK" --posix '{ while ((getline line < "f") > 0) n = n line; print n, NR, $0 }'
stdout: "l1l2 1 x\n"

=== getline: cmd | getline var sets var and NR
args: yawk --posix 'BEGIN { "echo hi" | getline v; print v, NR }'
stdout: "hi 1\n"

=== getline: "-" as a getline file is standard input
sh: printf 'a\nb\n' | "$YAWK" --posix 'BEGIN { while ((getline l < "-") > 0) print "got " l }'
stdout: "got a\ngot b\n"

=== command line: -f program files, several of them, run as one program
sh: echo 'function f() { return "from f" }' > lib.awk; echo 'BEGIN { print f() }' > main.awk; "$YAWK" --posix -f lib.awk -f main.awk
stdout: "from f\n"

=== command line: -v assignments happen before BEGIN
args: yawk --posix -v n=3 -v s=x 'BEGIN { print n * 2, s }'
stdout: "6 x\n"

=== command line: -- ends the options
args: yawk --posix -- 'BEGIN { print "ran" }'
stdout: "ran\n"

=== command line: ARGV and ARGC hold the operands; ARGV[0] is the name
args: yawk --posix 'BEGIN { print ARGC, ARGV[1], ARGV[2] }' one two
stdout: "3 one two\n"

=== command line: an ARGV element set to "" is skipped, one added is read
sh: echo skipped > f1; echo added > f2; "$YAWK" --posix 'BEGIN { ARGV[1] = ""; ARGV[2] = "f2"; ARGC = 3 } { print }' f1
stdout: "added\n"

=== command line: "-" as an operand is standard input
sh: echo in > f; echo std | "$YAWK" --posix '{ print FILENAME ":" $0 }' f -
stdout: "f:in\n-:std\n"

=== environment: ENVIRON holds the environment
sh: FOO=bar "$YAWK" --posix 'BEGIN { print ENVIRON["FOO"] }'
stdout: "bar\n"
=== arrays: a numeric subscript converts with CONVFMT, an integral one as an integer
args: yawk --posix 'BEGIN { a[0.1 + 0.2] = "x"; a[12] = "y"; print (("0.3") in a), (("12") in a); CONVFMT = "%.2f"; b[0.5] = 1; for (k in b) print k }'
stdout: "1 1\n0.50\n"

=== OFMT converts numbers for print; integral values print as integers
args: yawk --posix 'BEGIN { OFMT = "%.2f"; print 3.14159, 3, 1e6; x = 3.14159 ""; print x }'
stdout: "3.14 3 1000000\n3.14159\n"

=== CONVFMT converts numbers to strings elsewhere, OFMT is only for print
args: yawk --posix 'BEGIN { CONVFMT = "%.2g"; x = 3.14159; y = x ""; print y; print x }'
stdout: "3.1\n3.14159\n"

=== printf %s of a number uses CONVFMT
args: yawk --posix 'BEGIN { CONVFMT = "%.3f"; printf "%s %s\n", 3.14159, 42 }'
stdout: "3.142 42\n"

=== an integral value converts exactly as an integer, up to 2^53
args: yawk --posix 'BEGIN { print 2^31, 2^53, -2^40, 1e15, 100000 * 100000; x = 2^33 ""; print x }'
stdout: "2147483648 9007199254740992 -1099511627776 1000000000000000 10000000000\n8589934592\n"

=== beside it, the default dialect converts integers exactly within 32 bits only
args: yawk 'BEGIN { print 2^31 }'
stdout: "2.14748e+09\n"
