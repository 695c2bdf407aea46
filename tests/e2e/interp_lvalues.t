# Targets of stores and reads: fields by number, NF, assignment to functions,
# the special variables with their initial values, ENVIRON, ARGV and ARGC.

=== field numbers are truncated toward zero; a negative one is fatal
args: yawk '{ print $2.9, $(-0.5), $"1"; print $(NF - 5) }' data
file data: "a b c\n"
stdout: "b a b c a\n"
stderr~: yawk: fatal error: attempt to access field -2\n input line number 1, file `data.\n.*
status: 1

=== reading NF splits the record; assigning it splits first too
args: yawk 'NR == 1 { print NF; print $0 } NR == 2 { NF = 2; print NF, $0; print $1 "-" $3 }' data
file data: "  a b\tc  \nx y z\n"
stdout: <<EOF
3
  a b	c  
2 x y z
x-z
EOF

=== a store into $0 splits the new record; a compound store into $0 too
args: yawk '{ $0 = "p q r"; print NF, $2; $0 = 5; $0 += 1; print NF, $1 }' data
file data: "one\n"
stdout: "3 q\n1 6\n"

=== a store into a field rebuilds the record with OFS
args: yawk 'BEGIN { OFS = "-" } { $2 = "X"; print; $5 = "e"; print; print NF }' data
file data: "a b c\n"
stdout: "a-X-c\na-X-c--e\n5\n"

=== a compound store into a field whose right side splits the record further
args: yawk '{ $1 += $40; print $1, NF; $0 -= $39; print; $2 *= $(39); print $2 }' data
file data: "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40\n"
stdout: "41 40\n2\n0\n"

=== assigning to a function's name is fatal
args: yawk 'function f() { return 1 } BEGIN { f = 2 }'
stderr~: yawk: fatal error: `f' is a function, assignment is not allowed\n.*
status: 1

=== the special variables start with their initial values (NF, read, splits the empty record)
args: yawk 'BEGIN { printf "[%s][%s][%s][%s][%s][%s][%s][%s][%s][%s][%s][%s]\n", FS, NF, RS, NR, FNR, FILENAME, OFS, ORS, OFMT, RLENGTH, RSTART, IGNORECASE; print length(SUBSEP), (SUBSEP == "\034") }'
stdout: "[ ][0][\n][0][0][-][ ][\n][%.6g][0][0][0]\n1 1\n"

=== ENVIRON holds the environment, cut at the first =
env: GREETING=a=b
env: EMPTY=
args: yawk 'BEGIN { print ENVIRON["GREETING"], "[" ENVIRON["EMPTY"] "]", ("EMPTY" in ENVIRON), ("NOPE" in ENVIRON) }'
stdout: "a=b [] 1 0\n"

=== ARGV holds the invocation name and the operands, ARGC their count
args: yawk 'BEGIN { for (i = 0; i < ARGC; i++) print i, ARGV[i]; print ARGC }' x=1 "two words" -
stdout: "0 yawk\n1 x=1\n2 two words\n3 -\n4\n"

=== ARGC is 1 without operands
args: ./yawk-link 'BEGIN { print ARGC, ARGV[0] }'
stdout: "1 ./yawk-link\n"

=== a new FS applies to the records read after the assignment
args: yawk '{ FS = ":"; print $1 }' data
file data: "a:b c\nd:e f\n"
stdout: "a:b\nd\n"

=== OFS and ORS may hold numbers
args: yawk 'BEGIN { OFS = 5; ORS = 0; print 1, 2; ORS = "\n"; print "" }'
stdout: "1520\n"

=== a for-in variable that is NF or a special variable takes each subscript
args: yawk 'BEGIN { a["x"]; for (OFS in a) print 1, 2 }'
stdout: "1x2\n"

=== increments of $0 and the counters store numbers of their own, leaking nothing
args: yawk "{ $0++; print; $0++; print $1; NR++; print NR } END { $0 = \"3 4\"; $2++; $0--; $0--; print; print NF }"
stdin: "5 6\n"
stdout: "6\n7\n2\n1\n1\n"
