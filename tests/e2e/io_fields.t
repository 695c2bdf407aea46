# Fields: the three kinds of separator, NF, stores into fields and the rebuilt $0.

=== blanks: runs of spaces and tabs, none at either end
args: yawk '{ print NF ":" $1 ":" $2 ":" }' data
file data: "  a \t b  \n\n"
stdout: <<END
2:a:b:
0:::
END

=== one character separates at each occurrence, even a regex metacharacter
args: yawk -F'|' '{ print NF; for (i = 1; i <= NF; i++) printf "[%s]", $i; print "" }' data
file data: "a||b|\n|\n"
stdout: <<END
4
[a][][b][]
2
[][]
END

=== two or more characters form a regular expression
args: yawk 'BEGIN { FS = ", *" } { print NF; for (i = 1; i <= NF; i++) printf "[%s]", $i; print "" }' data
file data: "a,b,  c\n\n,x,\n"
stdout: <<END
3
[a][b][c]
1
[]
3
[][x][]
END

=== an empty FS makes every character a field, blanks and NUL bytes included
args: yawk 'BEGIN { FS = "" } { s = NF ":"; for (i = 1; i <= NF; i++) s = s "[" $i "]"; print s }' data
file data: "a b:c\n\nx\x00y\n"
stdout: "5:[a][ ][b][:][c]\n0:\n3:[x][\x00][y]\n"

=== an empty FS: a field store rebuilds the record from the characters, and the next FS applies to the next record
args: yawk 'BEGIN { FS = ""; OFS = "-" } NR == 1 { $2 = "X"; print; print NF; FS = "," } NR == 2 { print NF " " $1 }' data
file data: "abc\np,q\n"
stdout: <<END
a-X-c
3
2 p
END

=== split with an empty separator: one piece per character; the same in strict mode
sh: "$YAWK" 'BEGIN { n = split("hey", a, ""); print n, a[1] a[3] a[2], split("", b, "") }'; "$AWK" 'BEGIN { print split("ab", a, ""), a[2] }'
stdout: <<END
3 hye 0
2 b
END

=== NF and the fields do not depend on what is referenced first
args: yawk 'BEGIN { FS = ":+" } { a = $2; b = NF } { c = $3 } { print NF, a, c "|" } { $5; $6; print NF }' data
file data: "a:b:\n"
stdout: <<END
3 b |
3
END

=== a field read beyond the last is not counted, not even when a later store extends the record
args: yawk 'BEGIN { OFS = "-" } { x = $7; print NF " " $0; $5 = "e"; print NF " " $0 }' data
file data: "a b c\n"
stdout: <<END
3 a b c
5 a-b-c--e
END

=== stores rebuild $0 with OFS; empty fields at the end are kept
args: yawk 'BEGIN { OFS = "-" } { $2 = "X"; print } { $3 = ""; print; print NF }' data
file data: "a b c\n"
stdout: <<END
a-X-c
a-X-
3
END

=== a rebuilt CSV line keeps its empty columns at the end, whatever made them empty
args: yawk 'BEGIN { FS = OFS = "," } { $1 = $1; print } NR == 1 { $3 = ""; print } NR == 2 { $5 = ""; print NF ": " $0 }' data
file data: "a,b,c\nx,,\n,\n"
stdout: <<END
a,b,c
a,b,
x,,
5: x,,,,
,
END

=== a field read beyond the last is not counted, and a store of "" beyond it extends the record
args: yawk 'BEGIN { OFS = ":" } { x = $9; $1 = $1; print NF, $0; $4 = ""; print NF, $0 }' data
file data: "a b\n"
stdout: <<END
2:a:b
4:a:b::
END

=== assigning NF first splits the whole record; NF read first keeps it, whatever fields are read after
args: yawk '{ NF = 2; print; print NF } { getline; n = NF; NF = 2; x = $1 $9; print; print NF }' data
file data: "a  b c d e\na  b c d e\n"
stdout: <<END
a b c d e
5
a  b c d e
2
END

=== a new FS applies from the next record; a store into $0 uses the last record's FS
args: yawk '{ FS = ":"; print $1 } END { $0 = "p:q r"; print $1 }' data
file data: "a:b c\nd:e f\n"
stdout: <<END
a:b
d
p
END

=== FS from an operand applies to the file after it
args: yawk '{ print $2 }' FS=: one FS=, two
file one: "a:b\n"
file two: "c,d\n"
stdout: <<END
b
d
END

=== IGNORECASE folds a regex separator, not in strict mode
sh: echo aXxb | "$YAWK" 'BEGIN { FS = "x+"; IGNORECASE = 1 } { print $1 "|" $2 }'; echo aXxb | "$AWK" 'BEGIN { FS = "x+"; IGNORECASE = 1 } { print $1 "|" $2 }'
stdout: <<END
a|b
aX|b
END

=== an invalid regex separator is fatal when the first record is split
args: yawk 'BEGIN { FS = "a(" } { print "read" } { print $1 }' data
file data: "xa(y\n"
stdout: read
status: 1
stderr~: yawk: fatal error: illegal regular expression for FS: `a\('\n input line number 1, file `data'\n source line number 1\n

=== a field read after its record moved or was rebuilt has the record's text: after getline var, after a store, after exit
args: yawk 'BEGIN { OFS = "--" } NR == 1 { n = NF; getline line; print n " " $3 " " line; $1 = "longer"; print; print $2 " " $3; exit } END { print NF " " $2 " " $3 }' data
file data: "a b c\nd e f\ng h\n"
stdout: <<END
3 c d e f
longer--b--c
b c
3 b c
END

=== fields of a record assigned from a rebuilt one, then rebuilt again
args: yawk 'BEGIN { $0 = "p q r"; $1 = "P"; x = $0; $0 = x; print $3; $2 = "Q"; print; print $3 }'
stdout: <<END
r
P Q r
r
END
