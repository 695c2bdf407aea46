# The same kind of programs run under the name "awk", where the extensions are off.

=== a TSV report under awk: -Ft means a tab, ARGV[0] is the name as typed
args: awk -Ft -f tsv.awk sales.tsv
file tsv.awk: <<EOF
NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
{ sum[$col["region"]] += $col["amount"] }
END { for (r in sum) printf "%s=%.2f\n", r, sum[r] | "sort"; close("sort"); print ARGV[0], ARGC, FS == "\t" }
EOF
file sales.tsv: "id\tregion\tamount\n1\teast\t10.5\n2\twest\t4\n3\teast\t0.25\n"
stdout: <<EOF
east=10.75
west=4.00
awk 2 1
EOF

=== the same -Ft under another name splits at the letter t
args: yawk -Ft '{ print $1 "|" $2 }'
stdin: "at\tb\n"
stdout: "a|\tb\n"

=== a case-insensitive filter with IGNORECASE: honoured by yawk, ignored under awk
sh: printf 'Error: disk\nerror: net\nok\n' > log; "$YAWK" 'BEGIN { IGNORECASE = 1 } /^error/ { n++ } END { print n }' log; "$AWK" 'BEGIN { IGNORECASE = 1 } /^error/ { n++ } END { print n }' log
stdout: "2\n1\n"

=== under awk, tolower and toupper are free names: a program may define its own
args: awk 'function toupper(s) { return "<" s ">" } { print toupper($1) }'
stdin: "word\n"
stdout: "<word>\n"

=== under awk, a program that calls toupper without defining it stops
args: awk '{ print toupper($1) }'
stdin: "word\n"
stderr: <<EOF
awk: fatal error: function `toupper' not defined
 input line number 1
 source line number 1
EOF
status: 1

=== under awk, \x, \a and \v stay as written while \t and octal escapes work
args: awk 'BEGIN { s = "\x41\a\v\t\101"; print s, length(s) }'
stdout: "\\x41\\a\\v\tA 10\n"

=== under awk, -V is an unknown option and the run goes on
args: awk -V 'BEGIN { print "ran" }'
stdout: "ran\n"
stderr: "awk: unrecognized option `-V'\n"

=== a path ending in awk selects strict mode too
sh: mkdir bin && ln -s "$YAWK" bin/awk && ./bin/awk 'BEGIN { print "\x41" }'
stdout: "\\x41\n"
