# The print statement: items written one at a time, OFS and ORS read afresh,
# number formatting, NUL bytes, short writes and block-buffered output.

=== OFS and ORS separate and end the items; print "" writes ORS alone
args: yawk 'BEGIN { OFS = "-"; ORS = "!"; print "a", "b"; print ""; print; ORS = "\n"; print "" }'
stdout: "a-b!!!\n"

=== numbers print through OFMT unless integral
args: yawk 'BEGIN { print 3.0, 0.1 + 0.2, 1e6, 123456.7, -7, 2147483648; OFMT = "%.2f"; print 3, 3.14159 }'
stdout: "3 0.3 1000000 123457 -7 2.14748e+09\n3.00 3.14\n"

=== each item is evaluated and written before the next one
args: yawk 'function f() { printf "(f)"; OFS = "+"; return "x" } BEGIN { print "a", f(), "b" }'
stdout: "a (f)x+b\n"

=== the redirection target is evaluated before the items
args: yawk 'BEGIN { i = 0; print i++ > ("out" i); close("out0"); getline line < "out0"; print line, i }'
stdout: "0 1\n"

=== print without items writes the record, rebuilt after a field store
args: yawk '{ print; $3 = "x"; print } /b/' data
file data: "a b c\n"
stdout: "a b c\na b x\na b x\n"

=== NUL bytes in values are written
args: yawk 'BEGIN { z = sprintf("%c", 0); print "a" z "b", z }'
stdout: "a\x00b \x00\n"

=== a short write on standard output ends the run at once with one message
sh: "$YAWK" 'BEGIN { s = sprintf("%70000s", "x"); print s; print "more" > "/dev/stderr"; print s }' > /dev/full; echo "status $?"
stdout: "status 1\n"
stderr~: \S*yawk: fatal error: error writing standard output \(No space left on device\)\n\n source line number 1\n

=== standard output to a pipe is not flushed per line
sh: "$YAWK" 'BEGIN { print "first"; x = $(-1) }' 2>&1 | cat
stdout~: \S*yawk: fatal error: attempt to access field -1\n.*first\n

=== an item that closes the statement's own output ends what the statement writes
args: yawk 'BEGIN { print "a", close("out"), "b" > "out"; print "c", close("cat") | "cat"; printf "" > "out"; print "d" >> "out"; close("out"); while ((getline l < "out") > 0) print "out:", l }'
stdout: "c out: d\n"
