# The walk over the input operands, NR/FNR/FILENAME, the main loop and the getline forms.

=== standard input when there is no file operand, FILENAME staying "-"
args: yawk '{ print FILENAME, NR, $0 }' a=1
stdin: <<END
x
y
END
stdout: <<END
- 1 x
- 2 y
END

=== "-" reads standard input between files
args: yawk '{ print FILENAME, FNR, NR, $0 }' f1 - f2
file f1: "a\n"
file f2: "c\nd\n"
stdin: "b\n"
stdout: <<END
f1 1 1 a
- 1 2 b
f2 1 3 c
f2 2 4 d
END

=== assignments take effect when the walk reaches them
args: yawk 'BEGIN { print "begin[" a "]" } { print a, $0 } END { print "end", a }' a=1 f1 a=2 f2 a=3
file f1: "x\n"
file f2: "y\n"
stdout: <<END
begin[]
1 x
2 y
end 3
END

=== an assignment operand is taken literally after the first "="; NR from an operand
args: yawk '{ print x, NR }' 'x==y\t' NR=10 f
file f: "r\n"
stdout: "=y\\t 11\n"

=== ARGV and ARGC changed in BEGIN: skipped, deleted and added operands
args: yawk 'BEGIN { ARGV[1] = ""; delete ARGV[2]; ARGV[ARGC++] = "f3" } { print FILENAME, $0 }' f1 f2
file f1: "1\n"
file f2: "2\n"
file f3: "3\n"
stdout: f3 3

=== a missing file stops the run after the earlier files
args: yawk '{ print }' f1 nosuch f2
file f1: "a\n"
file f2: "b\n"
stdout: a
status: 1
stderr~: yawk: fatal error: cannot open file `nosuch' for reading \(No such file or directory\)\n.*

=== a BEGIN-only program reads nothing, not even a missing file
args: yawk 'BEGIN { print "only" }' nosuch
stdout: only

=== exit in a rule stops the input; END still sees the record
args: yawk 'NR == 2 { exit 3 } END { print NR, $0 }' f1 f2
file f1: "a\nb\nc\n"
file f2: "d\n"
stdout: 2 b
status: 3

=== after the input END sees an empty record, and NR and FNR as counted
args: yawk 'END { print NR, FNR, NF, "[" $0 "]" }' f1 f2
file f1: "a b\n"
file f2: "c d\ne f\n"
stdout: 3 2 0 []

=== plain getline reads the next record into $0, counting it
args: yawk 'NR == 1 { r = getline; print r, NR, FNR, $0, NF }' f
file f: "a\nb c\n"
stdout: 1 2 2 b c 2

=== getline var counts the record but leaves $0 and NF
args: yawk '{ r = getline line; print r, NR, line, $0, NF }' f
file f: "a b\nc\nd e f\n"
stdout: <<END
1 2 c a b 2
0 3 c d e f 3
END

=== a record kept in $0 survives the read of getline var from the same input
sh: { echo first record; i=0; while [ $i -lt 8000 ]; do echo filler line of text; i=$((i+1)); done; } > big; "$YAWK" '{ x = $0; while ((getline line) > 0) n++; print ($0 == x), n, $0 }' big
stdout: 1 8000 first record

=== plain getline yields 0 once at the end of each file, then goes on to the next
args: yawk 'BEGIN { while ((r = getline) >= 0 && n++ < 6) print r, FILENAME, FNR, "[" $0 "]" }' f1 f2
file f1: "a\n"
file f2: "b\n"
stdout: <<END
1 f1 1 [a]
0 f1 1 []
1 f2 1 [b]
0 f2 1 []
0 f2 1 []
0 f2 1 []
END

=== getline in a rule moves the main loop on to the next file with it
args: yawk '{ print FILENAME, $0; getline; getline }' f1 f2
file f1: "a\n"
file f2: "b\nc\nd\n"
stdout: <<END
f1 a
f2 c
END

=== getline from a file never counts, yields 0 at its end and -1 when it cannot open
args: yawk '{ while ((r = (getline line < "other")) > 0) print "got", line; print r, NR, FNR; print (getline line < "nosuch"), line }' f
file f: "main\n"
file other: "o1\no2\n"
stdout: <<END
got o1
got o2
0 1 1
-1 o2
END

=== getline < file into $0 splits it; getline into a field rebuilds $0
args: yawk '{ getline < "other"; print NF, $2; getline $2 < "other"; print; print NF }' f
file f: "x\n"
file other: "p q r\nnew\n"
stdout: <<END
3 q
p new r
3
END

=== $0 read by getline from a file outlives the close of that file
args: yawk 'BEGIN { getline < "other"; close("other"); getline x < "f"; print $0; print $2 }'
file f: "unrelated\n"
file other: "kept text\n"
stdout: <<END
kept text
text
END

=== getline var keeps the whole record, NUL bytes included
args: yawk 'BEGIN { getline x < "f"; getline y < "f"; getline z; print length(x), length(y), length(z) }' f
file f: "a\x00b\nc\x00\x00d\n"
stdout: 3 4 3

# the variable is resolved after the input is chosen; a function in its
# subscript may close that input or move the main input on
=== getline var whose subscript closes or moves on its own input
file prog.awk: <<EOF
function shut() { close("f"); return "k" }
function skip() { while ((getline) > 0); getline; return "m" }
BEGIN { r = getline a[shut()] < "f"; print r, length(a["k"]); getline b < "f"; print b }
{ r = getline a[skip()]; print r, a["m"], $0, FILENAME }
EOF
args: yawk -f prog.awk f g
file f: "f1\nf2\n"
file g: "g1\ng2\n"
stdout: <<END
-1 0
f1
1 g2 g1 g
END
