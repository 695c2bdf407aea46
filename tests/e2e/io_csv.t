# CSV input (--csv): quoted fields, records spanning lines, line ends, errors, getline and split.

=== commas inside quotes, doubled quotes, empty and quoted-empty fields, a final comma
args: yawk --csv '{ printf "%d:", NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }' data
file data: <<END
a,"b,c",d
"say ""hi""",,""
"",x,
,
one
"a"b,c"d,e"f
"""",""""""
END
stdout: <<END
3: [a] [b,c] [d]
3: [say "hi"] [] []
3: [] [x] []
2: [] []
1: [one]
2: [ab] [cd,ef]
2: ["] [""]
END

=== an empty line is a record without fields; $0 is the record as read, quotes and all
args: yawk --csv '{ print NR, NF, length($0) ": " $0 }' data
file data: "x,\"y,z\"\n\n\"q\"\"\"\n"
stdout: <<END
1 2 7: x,"y,z"
2 0 0: 
3 1 5: "q"""
END

=== a quoted newline continues the record: NR and FNR count records, not lines
args: yawk --csv '{ printf "%d %d %d [%s] [%s]\n", NR, FNR, NF, $2, $3 }' data data
file data: "1,\"two\nlines\",x\n2,\"a\n\nb,\"\"c\"\"\n\",y\n"
stdout: <<END
1 1 3 [two
lines] [x]
2 2 3 [a

b,"c"
] [y]
3 1 3 [two
lines] [x]
4 2 3 [a

b,"c"
] [y]
END

=== a carriage return before the newline that ends a record is dropped; others are kept
args: yawk --csv '{ gsub(/\r/, "<CR>"); print NF ": " $0 "|" $NF "|" }' data
file data: "a,b\r\n\"c\r\nd\",e\r\nf\rg,h\n\r\n"
stdout: <<END
2: a,b|b|
2: "c<CR>
d",e|e|
2: f<CR>g,h|h|
0: ||
END

=== a last record without a newline is taken, with the usual warning (none in the POSIX dialect)
sh: printf 'a,"b\nc"' > data; "$YAWK" --csv '{ print NF ": " $2 }' data; "$YAWK" --posix --csv '{ print NF ": " $2 }' data
stdout: <<END
2: b
c
2: b
c
END
stderr~: \S*yawk: warning: record not terminated\n, file `data'\n\n

=== a quote never closed is an error naming the file and the record; the records before it are processed
args: yawk --csv '{ print NR ": " $1 } END { print "end" }' data
file data: "a,b\n\"c\nd\",e\nf,\"g\nh\ni\n"
status: 1
stdout: <<END
1: a
2: c
d
END
stderr~: yawk: fatal error: unclosed quote in CSV record 3 of `data'\n.*

=== an unclosed quote on standard input, and in a file read by getline, is reported the same way
sh: printf 'x\n"y\n' | "$YAWK" --csv '{ print }'; echo "rc=$?"; printf 'p\nq\n"r,s\n' > f; "$YAWK" --csv 'BEGIN { while ((getline line < "f") > 0) print line }'; echo "rc=$?"
stdout: <<END
x
rc=1
p
q
rc=1
END
stderr~: \S*yawk: fatal error: unclosed quote in CSV record 2 of standard input\n.*\S*yawk: fatal error: unclosed quote in CSV record 3 of `f'\n.*

=== FS and RS are not used with --csv; assigning either, by -F or in the program, warns once
sh: printf 'a:b,c;d\n' > d; "$YAWK" --csv 'BEGIN { FS = ":"; FS = ";"; RS = ";" } { print NF, $1; FS = "x"; RS = "y" }' d d; "$YAWK" --csv -F: '{ print NF }' d; "$YAWK" --csv '{ print NF }' FS=: d
stdout: <<END
2 a:b
2 a:b
2
2
END
stderr~: \S*yawk: warning: FS is ignored with --csv\n\n source line number 1\n\S*yawk: warning: RS is ignored with --csv\n\n source line number 1\n\S*yawk: warning: FS is ignored with --csv\n.*\S*yawk: warning: FS is ignored with --csv\n.*

=== a field store rebuilds $0 with OFS, without quotes; assigning $0 splits it as CSV again
args: yawk --csv 'BEGIN { OFS = "|" } { $2 = $2; print; print NF } END { $0 = "p,\"q,r\""; print NF, $2; $0 = "\"open,end"; print NF, $1 }' data
file data: "a,\"b,c\",\"d\"\"\"\n"
stdout: <<END
a|b,c|d"
3
2|q,r
1|open,end
END

=== split without a separator splits as CSV; with one, as usual
args: yawk --csv 'BEGIN { n = split("x,\"y,z\",\"\"\"w\"\"\",", a); print n, a[1], a[2], a[3], "[" a[4] "]"; n = split("x,\"y,z\"", b, ","); print n, b[2]; print split("", c), length(c) }'
stdout: <<END
4 x y,z "w" []
3 "y
0 0
END

=== every getline form reads CSV records
sh: printf '1,"a\nb"\n2,c\n' > in; printf '"p\nq",r\ns,t\n' > f; printf '"cmd\nout",u\n' > c; "$YAWK" --csv 'NR == 1 { print "main:" $2; getline; print "plain:" NR ":" $2; getline v < "f"; print "var<file:" v; getline < "f"; print "<file:" NF ":" $2; "cat c" | getline w; print "cmd|var:" w; "cat c c" | getline; print "cmd|:" NF ":" $1 }' in; printf 'x,"y\nz"\nlast\n' | "$YAWK" --csv 'NR == 1 { getline line; print NR ": " line; print $2 }'
stdout: <<END
main:a
b
plain:2:c
var<file:"p
q",r
<file:2:t
cmd|var:"cmd
out",u
cmd|:2:cmd
out
2: last
y
z
END

=== --csv also works when invoked as awk, and is listed by --help
sh: printf '"a,b",c\n' | "$AWK" --csv '{ print NF, $1 }'; "$YAWK" --help | grep -c -- '--csv'
stdout: <<END
2 a,b
1
END

=== the quoting function of the manual writes fields that read back the same
args: yawk --csv -f q.awk data
file q.awk: <<END
function csv_quote(s) { if (s !~ /[",\r\n]/) return s
                        gsub(/"/, "\"\"", s); return "\"" s "\"" }
{ for (i = 1; i <= NF; i++) printf "%s%s", csv_quote($i), (i < NF ? "," : "\n") }
END
file data: "plain,\"with,comma\",\"say \"\"hi\"\"\",\"two\nlines\", pad\n"
stdout: <<END
plain,"with,comma","say ""hi""","two
lines", pad
END
