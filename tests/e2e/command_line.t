# The command line: -v assignments, the whole -F argument, long options.

=== -v name=value and -vname=value assign before BEGIN; the value compares as a number when it looks like one
sh: "$YAWK" -v n=9 -vm=10 -v s=abc 'BEGIN { print n, m, (n < m), (s < m), n + m }'
stdout: 9 10 1 0 19

=== -v values have their escapes decoded as in a string constant
sh: "$YAWK" -v 't=a\tb' -v 'b=x\\y' -v 'q=say \"hi\" "now"' -v 'o=\101\x42' -v 'e=k=v' -v 'z=end\' 'BEGIN { print t; print b; print q; print o; print e; print z }'
stdout: <<END
a	b
x\y
say "hi" "now"
AB
k=v
end\
END

=== under awk -v decodes only the escapes of the language without extensions
sh: "$AWK" -v 'x=\x41\t.' 'BEGIN { print x }'
stdout: "\\x41\t.\n"

=== a -v after the operands is still an option; assignments are made in command-line order
file d: "a:b,c\n"
sh: "$YAWK" '{ print $1, n }' d -v n=1; "$YAWK" -F: -v FS=, '{ print $2 }' d; "$YAWK" -v FS=, -F: '{ print $2 }' d
stdout: "a:b,c 1\nc\nb,c\n"

=== -v assignments to special variables take effect before BEGIN
file d: "a b\nc d\n"
args: yawk -v OFS=- -v 'ORS=|\n' -v NR=10 '{ $1 = $1; print NR, $0 }' d
stdout: "11-a-b|\n12-c-d|\n"

=== -v alone, or followed by a word that is no assignment, is still the version line
sh: "$YAWK" -v 'BEGIN { print "ran" }'; "$YAWK" -v 1x=2 -v 'BEGIN { print "again" }' 2>&1 >/dev/null | head -2; "$YAWK" -vq 'BEGIN { }'
stdout: "ran\nyawk version 0.1.0\nyawk version 0.1.0\n"
stderr~: yawk version 0\.1\.0\nyawk version 0\.1\.0\n\S*yawk: unrecognized option `-q'\n

=== -v on a keyword or a function name is an error
sh: "$YAWK" -v BEGIN=1 'BEGIN { }'; echo "rc=$?"; "$YAWK" -v f=1 'function f() { } BEGIN { print "no" }'; echo "rc=$?"
stdout: "rc=1\nrc=1\n"
stderr~: \S*yawk: fatal error: -v: `BEGIN' is a keyword, not a variable\n\n\n\S*yawk: fatal error: `f' is a function, assignment is not allowed\n\n\n

=== -F takes the whole argument with its escapes decoded, read as FS is in a program
file d: "a, b|c\td\\e, f\n"
sh: for fs in ', ' '|' '\t' '\\' '[|\t]' 'e|b'; do "$YAWK" -F"$fs" '{ printf "%d:%s ", NF, $2 }' d; done; echo
stdout: "3:b|c\td\\e 2:c\td\\e, f 2:d\\e, f 2:e, f 3:c 3:|c\td\\ \n"

=== -Ft is the letter t except under awk, where it is a tab; -F 't' in a longer argument is itself
file d: "atb\tctdx\n"
sh: "$YAWK" -Ft '{ print $2 }' d; "$AWK" -Ft '{ print $2 }' d; "$AWK" -F'\t' '{ print $2 }' d; "$AWK" -Ftd '{ print $2 }' d
stdout: "b\tc\nctdx\nctdx\nx\n"

=== --version writes the version line on standard output and ends the run
sh: "$YAWK" --version 'BEGIN { print "not run" }'; echo "rc=$?"; "$AWK" --version; echo "rc=$?"
stdout: "yawk version 0.1.0\nrc=0\nyawk version 0.1.0\nrc=0\n"

=== --help writes the usage and the options on standard output
args: yawk --help
stdout~: usage: yawk \[ -v \] \[ -Ffs \] -f progfile \[ -- \] file \.\.\.\n       yawk .*\n.*-v name=value.*--version.*

=== --posix runs the program
sh: "$YAWK" --posix 'BEGIN { print "yes" }'; echo "rc=$?"
stdout: "yes\nrc=0\n"

=== an unknown long option is named whole, with the usage and status 11
args: yawk 'BEGIN { print "no" }' --frob
status: 11
stderr: <<END
yawk: unrecognized option `--frob'
usage: yawk [ -v ] [ -Ffs ] -f progfile [ -- ] file ...
       yawk [ -v ] [ -Ffs ] [ -- ] 'program' file ...
END

=== after -- a long option is an operand
args: yawk -- "BEGIN { print ARGV[1] }" --version
stdout: --version
