# Statements and rules: patterns, ranges, default actions, loops, and the
# transfers next, exit, break, continue and return with their catching points.

=== a pattern without action prints the record; an empty action prints nothing
args: yawk '/b/; /a/ { }; NR == 3 { ; }' data
file data: "a\nb\nab\n"
stdout: "b\nab\n"

=== a range selects from its start to its end record and may open again
args: yawk '/start/, /end/' data
file data: "x\nstart\n1\nend\ny\nstart\n2\n"
stdout: "start\n1\nend\nstart\n2\n"

=== a range whose start and end match one record selects that record alone
args: yawk '/s/, /e/ { print NR ": " $0 }' data
file data: "se\nmid\ns\nmid\ne\nafter\n"
stdout: "1: se\n3: s\n4: mid\n5: e\n"

=== rules run in order for each record; next skips the rest, even from inside a loop
args: yawk '{ for (i = 1; i <= 3; i++) if ($1 == "skip" && i == 2) next; print "one", $0 } { print "two", $0 }' data
file data: "a\nskip\nb\n"
stdout: <<EOF
one a
two a
one b
two b
EOF

=== next in BEGIN skips the remaining BEGIN actions and input is still read
args: yawk 'BEGIN { print "b1"; next; print "no" } BEGIN { print "b2" } { print } END { print "end" }' data
file data: "rec\n"
stdout: "b1\nrec\nend\n"

=== exit in the main rules stops reading; END still runs; status is kept
args: yawk '{ print; if (NR == 2) exit 4; print "after" } END { print "end", NR }' data
file data: "1\n2\n3\n"
stdout: "1\nafter\n2\nend 2\n"
status: 4

=== exit in BEGIN skips the input, runs END; exit in END skips the rest of END
args: yawk 'BEGIN { exit 3 } { print "never" } END { print "e1"; exit; print "no" } END { print "no" }' data
file data: "x\n"
stdout: "e1\n"
status: 0

=== the exit status is the low 16 bits of the truncated number
sh: "$YAWK" 'BEGIN { exit 258.9 }'; echo "s=$?"; "$YAWK" 'BEGIN { exit -1 }'; echo "s=$?"; "$YAWK" 'BEGIN { exit 65537 }'; echo "s=$?"; "$YAWK" 'BEGIN { exit "2x" }'; echo "s=$?"
stdout: "s=2\ns=255\ns=1\ns=2\n"

=== while, do and for loops with break and continue
file prog.awk: <<EOF
BEGIN {
  while (1) { if (++n >= 3) break }
  do { m++; if (m < 5) continue; break } while (1)
  for (i = 0; i < 5; i++) { if (i % 2) continue; s = s i }
  for (;;) { if (++k == 4) break }
  do x++; while (x < 0)
  print n, m, s, i, k, x
}
EOF
args: yawk -f prog.awk
stdout: "3 5 024 5 4 1\n"

=== nested loops: break and continue act on the innermost
args: yawk 'BEGIN { for (i = 1; i <= 3; i++) { for (j = 1; j <= 3; j++) { if (j == 2) continue; if (j == 3) break; out = out i j " " } } print out }'
stdout: "11 21 31 \n"

=== if and else chains
args: yawk 'BEGIN { for (i = 0; i < 4; i++) { if (i == 0) s = s "z"; else if (i == 1) s = s "o"; else if (i == 2) s = s "t"; else s = s "m" } print s; if (0) ; else print "else" }'
stdout: "zotm\nelse\n"

=== break outside a loop is fatal, also after a next left a loop
args: yawk '{ while (1) next } END { break }' data
file data: "a\n"
stderr~: .*fatal error: unexpected break\n.*
status: 1

=== continue outside a loop is fatal
args: yawk 'BEGIN { continue }'
stderr~: .*fatal error: unexpected continue\n.*
status: 1

=== break in a function body outside its own loops does not reach the caller's loop
args: yawk 'function f() { break } BEGIN { while (1) f() }'
stderr~: .*fatal error: unexpected break\n.*
status: 1

=== return outside a function is fatal
args: yawk 'BEGIN { return 1 }'
stderr~: .*fatal error: return outside a function\n.*
status: 1

=== for-in visits every element; the variable keeps the last subscript
args: yawk 'BEGIN { a["x"] = 1; a["y"] = 2; for (k in a) { n++; sum += a[k] } print n, sum, k; for (k in empty) print "no"; print k }'
stdout: "2 3 y\ny\n"

=== next and exit inside a function called from an expression
args: yawk 'function skip() { next } function stop() { exit 5 } { x = "a" skip(); print "no" } END { print NR; y = 1 + stop(); print "no" }' data
file data: "1\n2\n"
stdout: "2\n"
status: 5

# whatever the expression held when next left it (a value made before the
# call, joined subscript parts, a lent pattern, bound arguments) goes back; a
# leak of some 100 bytes a record would show as tens of megabytes here
=== next from a function called in the middle of an expression holds no memory back
sh: seq 1 300000 | ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0" "$YAWK" -f prog
file prog: <<EOF
function skip() { next }
function two(a, b, c) { return a }
function peak(   l, f) { while ((getline l < "/proc/self/status") > 0) if (l ~ /^VmHWM/) { split(l, f); close("/proc/self/status"); return f[2] } }
NR == 2000 { base = peak() }
{ k = NR % 8 }
k == 0 { x = $1 "a" skip() }
k == 1 { a[$1 "x", skip()] }
k == 2 { sub("b+" $1, skip()) }
k == 3 { match($1 "c", "b+" skip()) }
k == 4 { two($1 "x", $1 "y" skip()) }
k == 5 { if ($1 "q" ~ ("a" skip())) print }
k == 6 { y = $1 "u"; a[$1 "z", $1] = y (y = skip()) }
k == 7 { sub(/a/, $1 "q", a[skip()]) }
END { print NR, (peak() - base < 8000 ? "bounded" : "grew by " peak() - base " kB") }
EOF
stdout: "300000 bounded\n"
timeout: 60

=== exit from a function that yields printf's format leaves no buffer behind
args: yawk 'function f() { exit 3 } { printf f() } END { printf "%s|", "end"; x = sprintf(f()) }' data
file data: "a\n"
stdout: "end|"
status: 3

=== a loop left by next restores the loop depth for later records
args: yawk 'function f() { for (;;) next } { while (1) { f() } } END { for (i = 0; i < 2; i++) continue; print "ok", i }' data
file data: "a\nb\n"
stdout: "ok 2\n"

=== an expression statement is evaluated for its effect
args: yawk 'BEGIN { x; 1; "s"; y++; z[1]; print y, (1 in z) }'
stdout: "1 1\n"

=== nextfile goes on with the next operand: FNR restarts, assignments run, END still runs
args: yawk 'FNR == 2 { nextfile } { print FILENAME, FNR, NR, x, $0 } END { print "end", NR, FNR, "[" $0 "]", NF }' f1 x=1 f2 f3
file f1: "a\nb\nc\n"
file f2: "d\ne\n"
file f3: "g\n"
stdout: <<EOF
f1 1 1  a
f2 1 3 1 d
f3 1 5 1 g
end 5 1 [] 0
EOF

=== nextfile on the last record of the last file leaves END an empty record
args: yawk '{ n++ } FNR == 2 { nextfile } END { print n, NR, "[" $0 "]", NF }' f1
file f1: "a b\nc d\ne f\n"
stdout: "2 2 [] 0\n"

=== nextfile in a function, from an expression and inside a loop; standard input is a file like any
sh: printf 'x\ny\n' | "$YAWK" 'function skip() { nextfile } { while (1) { print FILENAME ":" $0; v = $0 skip() } }' f1 - f2
file f1: "a\nb\n"
file f2: "c\n"
stdout: "f1:a\n-:x\nf2:c\n"

=== nextfile in BEGIN skips the remaining BEGIN actions and leaves the file a getline opened
args: yawk 'BEGIN { getline; print "got", $0; nextfile; print "no" } BEGIN { print "no" } { print FILENAME, FNR, $0 }' f1 f2
file f1: "a\nb\n"
file f2: "c\n"
stdout: "got a\nf2 1 c\n"

=== nextfile in END skips the remaining END actions; without open input it only ends the rules
args: yawk 'BEGIN { nextfile; print "no" } { n++ } END { print "e1", n; nextfile; print "no" } END { print "no" }' f1
file f1: "a\nb\n"
stdout: "e1 2\n"

=== nextfile is a keyword in every dialect; next stays next
sh: "$YAWK" 'BEGIN { nextfile = 1 }' 2>/dev/null; echo "s=$?"; printf 'a\nb\n' | "$AWK" '{ print; nextfile }'; printf 'a\nb\n' | "$YAWK" '{ print; next; print "no" }'
stdout: "s=1\na\na\nb\n"
