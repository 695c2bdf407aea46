# The main sequence around the program: -F, -f, operands, exit statuses and
# the three-line diagnostics.

=== -F takes the whole argument; -Ft is a tab only under awk
file d: "a:b\tc t d:xe\n"
sh: "$YAWK" -F: '{ print $2 }' d; "$YAWK" -F:x '{ print $2 }' d; "$YAWK" -Ft '{ print $2 }' d; "$AWK" -Ft '{ print $2 }' d
stdout: "b\tc t d\ne\n d:xe\nc t d:xe\n"

=== options may follow operands unless _POSIX_OPTION_ORDER is set
file d: "x:y\n"
sh: "$YAWK" '{ print $2 }' d -F:; _POSIX_OPTION_ORDER=1 "$YAWK" '{ print $2 }' d -F: 2>&1; echo "rc=$?"
stdout~: y\n.*fatal error: cannot open file `-F:' for reading.*rc=1\n

=== -f files are read in order and every operand is input
file a: "BEGIN { printf \"a\" }\n"
file b: "BEGIN { print \"b\" }\n{ print FILENAME \": \" $0 }\n"
file in: "line\n"
args: yawk -f a -f b in
stdout: "ab\nin: line\n"

=== -f - reads the program from standard input
file in: "x y\n"
args: yawk -f - in
stdin: "{ print $2 }"
stdout: y

=== a program operand without a final newline still parses and leaves no temporary file
args: yawk "BEGIN { print \"ok\" } # comment"
stdout: ok
no-file: qx*

=== -- ends the options
args: yawk -- "BEGIN { print ARGV[1] }" -F
stdout: -F

=== a BEGIN-only program never opens its operands
args: yawk "BEGIN { print \"only\" }" /nonexistent/file
stdout: only

=== exit in BEGIN skips the input but END still runs, keeping the status
args: yawk "BEGIN { exit 3 } { print \"no\" } END { print \"end\" }"
stdin: "x\n"
stdout: end
status: 3

=== exit inside END ends END at once; a later exit without value keeps the status
args: yawk "END { print 1; exit 4; print 2 }"
stdout: 1
status: 4

=== the exit status keeps only its low bits
args: yawk "BEGIN { exit 257 }"
status: 1

=== a syntax error runs nothing and exits 1
args: yawk "BEGIN { print \"no\" } {"
status: 1
stderr~: yawk:  syntax error near line \d+:\n.*

=== a fatal error in BEGIN: empty input position, program line given
file prog: "BEGIN {\n  x = 1\n  print $(-1)\n}\n"
args: yawk -f prog
status: 1
stderr: "yawk: fatal error: attempt to access field -1\n\n source line number 3, file `prog'\n"

=== a fatal error while reading a file names the record and the file
file data: "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n"
file prog: "\n\nNR == 12 { print $(-2) }\n"
args: yawk -f prog data
status: 1
stderr: "yawk: fatal error: attempt to access field -2\n input line number 12, file `data'\n source line number 3, file `prog'\n"

=== standard input is shown by its line number only
args: yawk "{ print $(-1) }"
stdin: "a\n"
status: 1
stderr: "yawk: fatal error: attempt to access field -1\n input line number 1\n source line number 1\n"

=== a failed close at the end turns status 0 into 1, not an exit status
sh: "$YAWK" 'BEGIN { print "x" > "/dev/full" }'; echo "rc=$?"; "$YAWK" 'BEGIN { print "x" > "/dev/full"; exit 2 }'; echo "rc=$?"
stdout: "rc=1\nrc=2\n"
stderr~: .*

=== output lost on standard output fails the run: a fatal error, whatever the exit status
sh: "$YAWK" 'BEGIN { print "x" }' > /dev/full; echo "rc=$?"; "$YAWK" 'BEGIN { print "x"; exit 3 }' > /dev/full; echo "rc=$?"
stdout: "rc=1\nrc=1\n"
stderr~: (\S*yawk: fatal error: error writing standard output \(No space left on device\)\n\n\n){2}

=== a closed standard input reads as empty, never as the program text
sh: "$YAWK" '{ print "record:" $0 } END { print NR }' <&-; "$YAWK" 'BEGIN { print (getline line) }' <&-
stdout: "0\n0\n"

=== long programs parse in linear time: 100000 statements with string constants on one line
sh: { printf 'BEGIN { '; seq 100000 | sed 's/.*/x& = "s&";/' | tr '\n' ' '; echo 'print x1, x100000 }'; } > prog; "$YAWK" -f prog
stdout: s1 s100000
timeout: 20
