# Redirections: files, special names, close, flushing, descriptor exhaustion and command pipes.

=== a file is truncated once per opening; close and reopen truncates again
args: yawk 'BEGIN { print "1" > "out"; printf "%s\n", "2" > "out"; print "a" > "again"; close("again"); print "b" > "again" }'
expect-file out: "1\n2\n"
expect-file again: "b\n"

=== appending after a close keeps what the file holds
args: yawk 'BEGIN { print "a" > "log"; close("log"); print "b" >> "log"; close("log"); print "c" >> "log" }'
expect-file log: "a\nb\nc\n"

=== ">" and ">>" on one name share the stream opened first: nothing is overwritten or truncated again
file old: "kept\n"
args: yawk 'BEGIN { for (i = 1; i <= 2000; i++) print i >> "f"; print "last" > "f"; close("f"); while ((getline l < "f") > 0) n++; print n, l; print "a" > "g"; print "b" >> "g"; print "c" > "g"; print "more" >> "old"; print "end" > "old" }'
stdout: 2001 last
expect-file g: "a\nb\nc\n"
expect-file old: "kept\nmore\nend\n"

=== getline < "-" reads standard input, also under awk; a file named "-" is not read
file -: "not this\n"
sh: printf 'one\ntwo\n' | "$YAWK" 'BEGIN { while ((getline x < "-") > 0) print "got " x; print close("-") }'; echo three | "$AWK" 'BEGIN { print (getline x < "-"), x }'; echo four | "$AWK" '{ print FILENAME, $0 }' -
stdout: "got one\ngot two\n0\n1 three\n- four\n"

=== fflush(name) writes out that output only; -1 for a name with no output open
args: yawk 'BEGIN { print "1" > "a"; print "2" > "b"; r = fflush("a"); getline la < "a"; getline lb < "b"; print r, "[" la "]", "[" lb "]"; print fflush("nothing"), fflush("a"), fflush(""); getline x < "in"; print fflush("in"); print "q" > "c"; close("c"); print fflush("c") }'
file in: "i\n"
stdout: <<END
0 [1] []
-1 0 -1
-1
-1
END

=== fflush() writes out standard output and every output file; fflush also without parentheses
sh: "$YAWK" 'BEGIN { print "early"; print "x" > "o"; r = fflush(); getline l < "out"; getline m < "o"; printf "saw %s %s %d", l, m, r; print "y" > "o"; fflush; getline m < "o"; print "", m }' > out; cat out
stdout: "early\nsaw early x 0 y\n"

=== fflush of a command leaves its output collected until close; a failed flush is -1 with a warning
args: yawk 'BEGIN { print "p" | "cat"; print fflush("cat"); system(""); print "before close"; close("cat"); print "z" > "/dev/full"; print fflush("/dev/full"), fflush("/dev/stdout"), fflush("/dev/stderr") }'
stdout: <<END
0
before close
p
-1 0 0
END
status: 1
stderr~: \S*yawk: warning: file flush of "/dev/full" failed \(No space left on device\)\.\n\n source line number 1\n.*

=== close yields 0 for a name with nothing open, and closes the newest redirection of that name
args: yawk 'BEGIN { print close("nothing"); print "w" > "f"; close("f"); getline a < "f"; print "x" >> "f"; r1 = close("f"); getline b < "f"; r2 = close("f"); getline c < "f"; print a, b, c, r1, r2 }'
stdout: <<END
0
w x w 0 0
END

=== an output file that cannot be opened is fatal
args: yawk 'BEGIN { print "x" > "no/such/dir" }'
status: 1
stderr~: yawk: fatal error: can't redirect to `no/such/dir'\n\n.*

=== special names: standard error, a numbered descriptor, standard input
sh: echo in | "$YAWK" 'BEGIN { getline x < "/dev/stdin"; print "got " x; print "to2" > "/dev/stderr"; print "to3" > "/dev/fd/3" }' 3>out3
stdout: got in
stderr: to2
expect-file out3: "to3\n"

=== /dev/fd/ with no descriptor number cannot be opened
args: yawk 'BEGIN { print (getline x < "/dev/fd/x"), (getline x < "/dev/fd/9"); print "y" > "/dev/fd/x" }'
stdout: -1 -1
status: 1
stderr~: yawk: fatal error: can't redirect to `/dev/fd/x'\n.*

=== /dev/stdout is a stream of its own on descriptor 1, which close closes; in strict mode it is a plain name
sh: "$YAWK" 'BEGIN { print "a" > "/dev/stdout"; close("/dev/stdout"); print "gone" }'; echo; "$AWK" 'BEGIN { print "a" > "/dev/stdout"; close("/dev/stdout"); print "kept" }'
stdout: <<END
a

a
kept
END

=== a failed close at the end turns status 0 into 1, but not an exit status
sh: "$YAWK" 'BEGIN { print "x" > "/dev/full" }'; echo "status $?"; "$YAWK" 'BEGIN { print "x" > "/dev/full"; exit 2 }' 2>/dev/null; echo "status $?"
stdout: <<END
status 1
status 2
END
stderr~: .*yawk: warning: file close of "/dev/full" failed \(No space left on device\)\.\n\n source line number 1\n

=== output to a command is given to it at close, which yields its status
args: yawk 'BEGIN { print "b" | "sort"; print "a" | "sort"; r = close("sort"); print "closed", r; print "x" | "(cat; exit 3)"; print close("(cat; exit 3)") }'
stdout: <<END
a
b
closed 0
x
768
END
stderr~: yawk: warning: pipe close of "\(cat; exit 3\)" failed \(.*\)\.\n.*
no-file: pip*

=== commands never closed run after END, after what went to standard output
args: yawk 'BEGIN { print "first"; print "piped" | "cat"; print "to sort 2" | "sort"; print "to sort 1" | "sort" } END { print "end" }'
stdout: <<END
first
end
to sort 1
to sort 2
piped
END
no-file: pip*

=== input from a command: read to its end, then run again after close
args: yawk 'BEGIN { c = "(echo hi; echo there)"; while ((c | getline x) > 0) print "got", x, NR; print (c | getline x); close(c); c | getline; print $0, NF, NR }'
stdout: <<END
got hi 0
got there 0
0
hi 1 0
END
no-file: pip*

=== a command of several parts is connected as a whole
stdin: "main input\n"
args: yawk 'BEGIN { c = "echo a; echo b # two"; while ((c | getline x) > 0) print "got", x; print "text" | "cat > out; echo sent"; close("cat > out; echo sent"); getline y < "out"; print "out has", y } { print "then", $0 }'
stdout: <<END
got a
got b
sent
out has text
then main input
END
no-file: pip*

=== two output commands collect apart in TMP; each reads its own file, already nameless
sh: mkdir tmpdir && TMP=tmpdir "$YAWK" 'BEGIN { print "one" | "cat; readlink /proc/self/fd/0 | sed s,.*/tmpdir/pip.*.deleted.,in-tmpdir-deleted,"; print "two" | "cat 1>&2"; system("ls tmpdir | grep -c ^pip") }' && ls tmpdir
stdout: <<END
0
one
in-tmpdir-deleted
END
stderr: two
no-file: pip*

=== system and commands come after what the program wrote before them
args: yawk 'BEGIN { printf "1 "; print "in file" > "f"; system("cat f"); printf "2 "; "cat f" | getline x; print x }'
stdout: <<END
1 in file
2 in file
END

=== a fatal error leaves no temporary file, and the command does not run
args: yawk 'BEGIN { print "never" | "cat"; x = $(-1) }'
status: 1
stderr~: yawk: fatal error: attempt to access field -1\n.*
no-file: pip*

=== more output files than descriptors: every file gets all its lines
sh: ulimit -n 12; "$YAWK" 'BEGIN { for (r = 1; r <= 3; r++) for (i = 0; i < 30; i++) { print r > ("f" i); print r >> ("g" i) } }' && cat f0 g0 f17 g29
stdout: <<END
1
2
3
1
2
3
1
2
3
1
2
3
END

=== an output without a position is never the one closed to free a descriptor
sh: mkfifo p && { cat p > got & } && ulimit -n 12 && "$YAWK" 'BEGIN { print "one" > "p"; for (i = 0; i < 30; i++) print i > ("f" i); print "two" > "p" }' && wait && cat got f29
stdout: <<END
one
two
29
END
timeout: 5

=== with only inputs open there is no descriptor to free
sh: ulimit -n 12; "$YAWK" 'BEGIN { for (i = 0; i < 20; i++) { c = "echo " i; c | getline x } }'
status: 1
stderr~: .*yawk: fatal error: too many pipes or input files open\n.*
no-file: pip*

=== system first flushes everything, warning about each stream it cannot write
sh: "$YAWK" 'BEGIN { print "x" > "/dev/full"; system(""); print "after" }' 2>err; echo "status $?"; "$YAWK" 'BEGIN { print "x"; system("") }' >/dev/full 2>>err; cat err
stdout~: after\nstatus 1\n.*yawk: warning: file flush of "/dev/full" failed \(No space left on device\)\.\n\n source line number 1\n.*yawk: warning: file close of "/dev/full" failed .*\n.*yawk: fatal error: error writing standard output \(No space left on device\)\n\n source line number 1\n

=== getline from a directory is -1, like any input that cannot be opened
sh: mkdir dir && "$YAWK" 'BEGIN { print (getline line < "dir"), (getline line < "missing") }'
stdout: -1 -1
