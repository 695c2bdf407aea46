# Failures around commands, temporary files and standard output: said once, and the run fails.

=== a command gets its temporary file as a descriptor, never by a name another user could replace
args: yawk 'BEGIN { c = "ls | grep -c ^pip; readlink /proc/self/fd/1"; c | getline n; c | getline p; print n, (p ~ /[(]deleted[)]$/); print "x" | "ls | grep -c ^pip; readlink /proc/self/fd/0 | grep -c deleted" }'
stdout: <<END
0 1
0
1
END
no-file: pip*

=== a failed write to a command's temporary file: close is -1, one warning, the command does not run, status 1
sh: trap '' XFSZ; ulimit -f 8; "$YAWK" 'BEGIN { for (i = 0; i < 20000; i++) { print i | "wc -l"; print i | "cat > got" } print "close", close("wc -l") }'; echo "status $?"
stdout: <<END
close -1
status 1
END
stderr~: \S*yawk: warning: pipe close of "wc -l" failed \(File too large\)\.\n\n source line number 1\n\S*yawk: warning: pipe close of "cat > got" failed \(File too large\)\.\n\n source line number 1\n
no-file: got

=== a command whose output did not fit is warned about, and the run fails; what it wrote is read
sh: trap '' XFSZ; ulimit -f 8; "$YAWK" 'BEGIN { c = "seq 1 100000"; while ((c | getline x) > 0) n++; print (n > 100 && n < 100000) }'; echo "status $?"
stdout: <<END
1
status 1
END
stderr~: .*\S*yawk: warning: output of command "seq 1 100000" may be cut short \(File too large\)\.\n\n source line number 1\n.*

=== an unusable TMP falls back to TMPDIR for command files
sh: mkdir sub && printf 'BEGIN { c = "cat; readlink /proc/self/fd/0 | sed s,.*/sub/pip.*,in-sub,"; print "x" | c; print close(c); "echo hi" | getline y; print y }\n' > p && TMP=/proc TMPDIR=$PWD/sub "$YAWK" -f p
stdout: <<END
x
in-sub
0
hi
END

# Making /tmp unwritable needs a mount namespace of one's own; without one the
# case says so instead.  The binary is copied into the read-only /tmp first, as
# the build itself may lie under /tmp.
=== no directory takes a command file: one warning per command, close and getline are -1, status 1
sh: printf 'BEGIN { print "a" | "cat"; print "b" | "cat"; print close("cat"); print ("echo hi" | getline y); print ("echo hi" | getline y) }\n' > p; if unshare -rm true 2>/dev/null; then unshare -rm sh -c 'exec 3< "$0"; mount -t tmpfs none /tmp && mkdir /tmp/bin && cat <&3 > /tmp/bin/yawk && chmod +x /tmp/bin/yawk && mount -o remount,ro /tmp && cd /proc && TMP=/proc TMPDIR=/proc /tmp/bin/yawk -f /dev/stdin 3<&-; echo "status $?"' "$YAWK" < p; else echo "no namespace"; fi
stdout~: -1\n-1\n-1\nstatus 1\n|no namespace\n
stderr~: \S*yawk: warning: no temporary file for command "cat" \(.*\)\.\n\n source line number 1[^\n]*\n\S*yawk: warning: no temporary file for command "echo hi" \(.*\)\.\n\n source line number 1[^\n]*\n|

=== standard output closed by the caller: said at the first write, output to files still made, status 1
sh: "$YAWK" 'BEGIN { print "lost"; print "kept" > "f"; system(""); print "more" }' >&-; echo "status $?"; cat f; "$YAWK" 'BEGIN { x = 1 }' >&-; echo "status $?"
stdout: <<END
status 1
kept
status 0
END
stderr~: \S*yawk: warning: standard output is closed\n\n source line number 1\n

=== a write error on standard output ends the run at once, with one message
sh: trap '' PIPE; { "$YAWK" 'BEGIN { while (1) print "y" }' 2>err; echo "status $?" > rc; } | head -1; cat rc err
stdout~: y\nstatus 1\n\S*yawk: fatal error: error writing standard output \(Broken pipe\)\n\n source line number 1\n

=== terminated or hung up: no temporary file stays behind, and the status is the signal's
sh: for s in TERM HUP; do rm -f ready; "$YAWK" 'BEGIN { print "up" > "ready"; close("ready"); while (1) print "data to keep" | "cat" }' & p=$!; while [ ! -s ready ]; do sleep 0.05; done; kill -$s $p; wait $p; echo "status $?"; ls | grep -c ^pip; done; true
stdout: <<END
status 143
0
status 129
0
END
stderr~: (Terminated\nHangup\n)?
no-file: pip*

=== a regular expression error shows only the start of a long expression
args: yawk 'BEGIN { s = sprintf("%300s", ""); gsub(/ /, "a", s); x = "b" ~ (s "(") }'
status: 1
stderr~: \S*yawk: fatal error: Unmatched \\\(: /a{200}\.\.\./\n\n source line number 1\n
