# Records: the separator RS, paragraph mode, unterminated and long records, odd bytes.

=== records end at each newline; the last one may lack it, with a warning
args: yawk '{ print NR ": " $0 }' data
file data: "one\ntwo"
stdout: <<END
1: one
2: two
END
stderr: <<END
yawk: warning: record not terminated
 input line number 1, file `data'
 source line number 1
END

=== an empty file gives no record
args: yawk '{ n++ } END { print n + 0, NR }' empty
file empty: ""
stdout: 0 0

=== a single-character RS: empty records between adjacent separators, no warning after a final one
args: yawk 'BEGIN { RS = ";" } { print NR "[" $0 "]" }' data
file data: "x;;y;"
stdout: <<END
1[x]
2[]
3[y]
END

=== an RS of two or more characters is a regular expression, also in strict mode
sh: printf 'a b\r\nc\r\n\r\nd\r\n' | "$YAWK" 'BEGIN { RS = "\r\n" } { print NR ": [" $0 "] " NF }'; printf 'p\nq\n\n\n\nr x\n\ns\n' | "$AWK" 'BEGIN { RS = "\n\n+" } { gsub(/\n/, "|"); print NR ": [" $0 "]" }'
stdout: <<END
1: [a b] 2
2: [c] 1
3: [] 0
4: [d] 1
1: [p|q]
2: [r x]
3: [s|]
END
stderr~: .*awk: warning: record not terminated\n input line number 2\n.*

=== a regular-expression RS: classes, alternatives, case folding; "." and "|" are not literal
args: yawk 'BEGIN { RS = "[0-9]+|-" } { printf "[%s]", $0 } END { print ""; RS = "ab"; IGNORECASE = 1; while ((getline line < "f2") > 0) printf "<%s>", line; print ""; RS = ".."; while ((getline line < "f3") > 0) printf "{%s}", line; print "" }' data
file data: "a12b-c3"
file f2: "xABy aBz abw\n"
file f3: "abcde"
stdout: <<END
[a][b][c]
<x><y ><z ><w
>
{}{}{e}
END
stderr~: (yawk: warning: record not terminated\n.*){2}

=== a separator cut between two reads of a pipe is found whole; a separator at the very end ends the input quietly
sh: (printf 'one\r'; sleep 0.2; printf '\ntwo\r\n\r'; sleep 0.2; printf '\n') | "$YAWK" 'BEGIN { RS = "\r\n" } { print NR ": [" $0 "]" }'
stdout: <<END
1: [one]
2: [two]
3: []
END

=== a new RS takes effect from the next record
args: yawk 'NR == 1 { RS = ";" } { print $0 }' data
file data: "a;b\nc;d\n"
stdout: <<END
a;b
c
d

END
stderr~: yawk: warning: record not terminated\n input line number 2, file `data'\n.*

=== paragraph mode: blank lines separate, however many; none before the first record
args: yawk 'BEGIN { RS = "" } { print NR ": <" $0 "> " NF }' data
file data: "\n\n\nx y\nz\n\n\n\nlast line\n\n\n"
stdout: <<END
1: <x y
z> 2
2: <last line> 2
END

=== paragraph mode without a final newline warns
args: yawk 'BEGIN { RS = "" } { print "<" $0 ">" }' data
file data: "a\n\nb"
stdout: <<END
<a>
<b>
END
stderr~: yawk: warning: record not terminated\n.*

=== records far longer than the read blocks, also from a pipe
sh: "$YAWK" 'BEGIN { s = "x"; for (i = 0; i < 21; i++) s = s s; for (i = 0; i < 3; i++) print i s }' | "$YAWK" '{ print length($0), substr($0, 1, 2), substr($0, length($0) - 1) }'
stdout: <<END
2097153 0x xx
2097153 1x xx
2097153 2x xx
END
timeout: 30

=== NUL bytes and other odd bytes pass through records and fields
args: yawk -F, '{ print length($0), length($2); print $2 }' data
file data: "a\x00b,c\x00\udcffd,e\n"
stdout: "10 4\nc\x00\udcffd\n"

=== a directory as operand is an error, not an empty input
args: yawk '{ print } END { print NR }' .
status: 1
stderr~: yawk: fatal error: cannot open file `\.' for reading \(Is a directory\)\n.*
