# --posix: records, fields and command-line assignments.  Each title states the rule shown.

=== the default FS splits at runs of blanks, tabs and newlines, and leading ones are ignored
args: yawk --posix 'BEGIN { n = split(" a\tb\nc  ", p); print n, p[1], p[3] }'
stdout: "3 a c\n"

=== beside it, the default dialect's default FS leaves newlines inside fields
args: yawk 'BEGIN { n = split(" a\tb\nc  ", p); print n, p[2] }'
stdout: "2 b\nc\n"

=== RS = "": a newline separates fields whatever FS is
sh: printf 'a:b\nc\n\n\nd\n' | "$YAWK" --posix 'BEGIN { RS = ""; FS = ":" } { printf "%d", NF; for (i = 1; i <= NF; i++) printf " <%s>", $i; print "" }'
stdout: "3 <a> <b> <c>\n1 <d>\n"

=== beside it, the default dialect keeps the newline inside a field when FS is not a blank
sh: printf 'a:b\nc\n' | "$YAWK" 'BEGIN { RS = ""; FS = ":" } { print NF }'
stdout: "2\n"

=== RS = "" with a regex FS: the newline is an alternative separator, leading and trailing newlines of the input ignored
sh: printf '\n\na1b\nc22d\n\n' | "$YAWK" --posix 'BEGIN { RS = ""; FS = "[0-9]+" } { print NR, NF, $2, $3, $4 }'
stdout: "1 4 b c d\n"

=== a single character FS other than a blank is literal, even a regex metacharacter
sh: echo 'a|b.c' | "$YAWK" --posix -F'|' '{ print $2 }'; echo 'a|b.c' | "$YAWK" --posix -F. '{ print $2 }'
stdout: "b.c\nc\n"

=== -F t is a literal t, -F '\t' a tab; a longer -F is an ERE
sh: printf 'atb\tc\n' | "$YAWK" --posix -F t '{ print $2 }'; printf 'atb\tc\n' | "$YAWK" --posix -F '\t' '{ print $2 }'; echo 'a12b3c' | "$YAWK" --posix -F '[0-9]+' '{ print $3 }'
stdout: "b\tc\nc\nc\n"

=== assigning NF truncates the record and rebuilds $0 with OFS
sh: echo 'a b c d' | "$YAWK" --posix 'BEGIN { OFS = "-" } { NF = 2; print; print NF "," $3 "|" }'
stdout: "a-b\n2,|\n"

=== assigning NF beyond the last field extends $0 with empty fields
sh: echo 'a b' | "$YAWK" --posix 'BEGIN { OFS = ":" } { NF = 4; print; NF++; print; print NF }'
stdout: "a:b::\na:b:::\n5\n"

=== beside it, the default dialect leaves $0 alone when NF is assigned
sh: echo 'a b c d' | "$YAWK" '{ NF = 2; print }'
stdout: "a b c d\n"

=== assigning a field beyond NF raises NF and rebuilds $0 with OFS
sh: echo 'a b' | "$YAWK" --posix 'BEGIN { OFS = "," } { $4 = "d"; print; print NF }'
stdout: "a,b,,d\n4\n"

=== a reference beyond NF is empty and changes nothing
sh: echo 'a b' | "$YAWK" --posix '{ x = $9; print NF, length($9), ($9 == "") ; print }'
stdout: "2 0 1\na b\n"

=== assigning $0 splits the new text with FS as it is now
sh: echo 'a b' | "$YAWK" --posix '{ FS = ":"; $0 = "x:y z"; print $1, NF }'
stdout: "x 2\n"

=== beside it, the default dialect splits an assigned $0 with FS as at the last read
sh: echo 'a b' | "$YAWK" '{ FS = ":"; $0 = "x:y z"; print $1, NF }'
stdout: "x:y 2\n"

=== in END, $0 and NF keep the last record read
sh: printf 'a b\nc d e\n' | "$YAWK" --posix 'END { print $0, NF, $2 }'
stdout: "c d e 3 d\n"

=== beside it, the default dialect's $0 is empty in END
sh: printf 'a b\nc d e\n' | "$YAWK" 'END { print "[" $0 "]", NF }'
stdout: "[] 0\n"

=== $0 is kept in END across several files, from the last one
sh: printf 'one\n' > f1; printf 'two\nthree' > f2; "$YAWK" --posix 'END { print $0, FILENAME, NR }' f1 f2
stdout: "three f2 3\n"

=== FILENAME is empty in BEGIN and names the file from the first record on
sh: echo x > data; "$YAWK" --posix 'BEGIN { printf "[%s]", FILENAME } { printf "[%s]", FILENAME } END { print "" }' data
stdout: "[][data]\n"

=== beside it, the default dialect's FILENAME is "-" in BEGIN
args: yawk 'BEGIN { print FILENAME }'
stdout: "-\n"

=== a last record without its newline is read without a warning
sh: printf 'a\nb' | "$YAWK" --posix '{ print NR ": " $0 }'; printf 'a\nb' | "$YAWK" '{ n++ } END { print n }'
stdout: "1: a\n2: b\n2\n"
stderr~: \S*yawk: warning: record not terminated\n input line number 1\n source line number 1\n

=== operand assignments decode escapes as a string constant does
sh: echo x > f; "$YAWK" --posix '{ print v, length(v) }' 'v=a\tb\\' f | od -An -c | tr -s ' '
stdout: " a \\t b \\ 4 \\n\n"

=== beside it, the default dialect keeps an operand assignment's backslashes as typed
sh: echo x > f; "$YAWK" '{ print v }' 'v=a\tb' f
stdout: "a\\tb\n"

=== -v assignments decode escapes too
args: yawk --posix -v 's=1\n2' 'BEGIN { print s }'
stdout: "1\n2\n"

=== an operand is an assignment only when a name stands before its =
sh: echo hi > './x=1'; "$YAWK" --posix '{ print FILENAME ": " $0 }' './x=1'
stdout: "./x=1: hi\n"

=== an operand assignment happens when the walk through the operands reaches it
sh: echo a > f1; echo b > f2; "$YAWK" --posix '{ print v, $0 }' v=1 f1 v=2 f2
stdout: "1 a\n2 b\n"

=== getline var sets var, NR and FNR, not $0 or NF
sh: printf 'a b\nc\n' | "$YAWK" --posix 'NR == 1 { getline line; print line, NR, FNR, $0, NF }'
stdout: "c 2 2 a b 2\n"

=== getline < file sets $0 and NF but not NR or FNR
sh: echo 'x y z' > f; echo one | "$YAWK" --posix '{ getline < "f"; print $0, NF, NR, FNR }'
stdout: "x y z 3 1 1\n"

=== a regex FS splits leftmost-longest at non-empty matches only
sh: echo 'a--b-c' | "$YAWK" --posix -F '-*' '{ print NF, $2 }'
stdout: "3 b\n"

=== cmd | getline counts in NR and leaves FNR alone, with and without a variable
sh: echo one | "$YAWK" --posix '{ "printf \"a\\nb\\n\"" | getline; "echo c" | getline v; print NR, FNR, $0, v }'
stdout: "3 1 a c\n"

=== ^ in a regex FS anchors at the start of the record only, $ at its end only; split() alike
sh: printf 'xxaxbyx\nxxaxbyx\n' | "$YAWK" --posix '{ FS = NR == 1 ? "^x|y" : "x$|y"; $0 = $0; printf "%d", NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; n = split("xxa", a, /^x/); print " /", n, a[1], a[2] }'
stdout: "3 [] [xaxb] [x] / 2  xa\n3 [xxaxb] [] [] / 2  xa\n"

=== ^ in a regex FS anchors at the record's start also when fields are split as they are used
sh: echo 'xxxa' | "$YAWK" --posix -F '^x' '{ print $2; print NF }'
stdout: "xxa\n2\n"

=== beside it, the default dialect's ^ in a regex FS anchors at the start of each field
sh: echo 'xxaxbyx' | "$YAWK" -F '^x|y' '{ printf "%d", NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }'
stdout: "5 [] [] [axb] [] []\n"

=== a long last record stays whole in END, also when the file it came from was closed
sh: head -c 300000 /dev/zero | tr '\0' x > big; echo y >> big; echo a > small; "$YAWK" --posix 'END { print length($0), NF, substr($0, 299999) }' small big; "$YAWK" --posix '{ getline < "big"; close("big"); print length($0) } END { print length($0), substr($0, 300001) }' small
stdout: "300001 1 xxy\n300001\n300001 y\n"
