# Programs whose every rule is a regex pattern (or that have no main rules): records
# that cannot match are passed over in the input buffer, which no program can tell.

=== NR and FNR count every record across files; an operand turning IGNORECASE on applies from the next file; a match on the unterminated last line
args: yawk '/foo/ { print FILENAME, NR, FNR, $0 } /ba[rz]/ { n++ } END { print NR, FNR, n }' a IGNORECASE=1 b
file a: "foo 1\nbar\nFOO 2\nbaz foo\nlast foo"
file b: "FOO\nnothing\nfoo\n"
stdout: <<END
a 1 1 foo 1
a 4 4 baz foo
a 5 5 last foo
b 6 1 FOO
b 8 3 foo
8 3 2
END
stderr: <<END
yawk: warning: record not terminated
 input line number 4, file `a'
 source line number 1
END

=== with no main rules END still sees the last record of the last file, and the counts
args: yawk --posix 'END { print NR, FNR, FILENAME, $0, NF }' c d
file c: "a\nb\nc\n"
file d: "d\ne f g\n"
stdout: 5 2 d e f g 3

=== a one-byte RS other than newline: a literal holding a newline matches inside a record only
sh: printf 'ao\nfb;c;o;fd;o\nf' | "$YAWK" 'BEGIN { RS = ";" } /o\nf/ { print NR ": " $0 } END { print NR }'
stdout: <<END
1: ao
fb
5: o
f
5
END
stderr~: .*yawk: warning: record not terminated\n input line number 4\n source line number 1\n

=== RS changed by an action applies to the next record; getline and an assignment to NR in an action count on from there
sh: printf 'foo\nx\nfoo;y;z\nfoo\nq\n' | "$YAWK" '/foo/ { RS = RS == ";" ? "\n" : ";"; print NR ": " $0 } END { print NR }'; printf 'foo\nx\ny\nfoo\nz\n' | "$YAWK" '/foo/ { getline; print NR ": " $0; NR = 10 * NR } END { print NR, FNR }'
stdout: <<END
1: foo
2: x
foo
4: foo
5
2: x
23: z
230 5
END
stderr~: .*yawk: warning: record not terminated\n input line number 4\n source line number 1\n

=== records read through many buffers of a pipe
sh: seq 1 300000 | "$YAWK" '/^29999[0-9]$/ { n++; l = NR } /^1$/ { f = NR } END { print n, f, l, NR }'
stdout: 10 1 299999 300000

=== --posix, bytes and UTF-8 characters, across files: a literal beside an invalid byte, a lone lead byte before a literal, an invalid byte in the pattern
sh: for l in C C.UTF-8; do LC_ALL=$l "$YAWK" --posix '/éfoo/ { print "1", FILENAME, FNR, NR } /\377x/ { print "2", FILENAME, FNR, NR } /a.b/ { print "3", FILENAME, FNR, NR } END { print NR, FNR }' f1 f2; done
file f1: "zz\nzz\n\udcc3foo\nzz\néfoo\n\udcffx\n\udcff\nx\na\udcffb\nab\nzz\nzz"
file f2: "q\nq\néfoo\nq\n"
stdout: <<END
1 f1 5 5
2 f1 6 6
3 f1 9 9
1 f2 3 15
16 4
1 f1 5 5
2 f1 6 6
3 f1 9 9
1 f2 3 15
16 4
END

=== --posix: the literal every match holds, past repetitions, an empty interval and a group
args: yawk --posix '/ab+c/ { a = a " " NR } /x{0}yz/ { b = b " " NR } /(ab)+cd/ { c = c " " NR } /q\.r/ { d = d " " NR } END { print a ";" b ";" c ";" d }' g
file g: "abbbc\nac\nn\nn\nyz\nxyz\nn\nababcd\ncd\nq.r\nqxr\nn\nn\n"
stdout: <<END
 1 8; 5 6; 8; 10
END
