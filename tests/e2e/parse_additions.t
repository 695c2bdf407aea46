# What the language accepts beyond its first grammar: newlines after the
# semicolons of for and between rules, strings continued over lines, CRLF
# program text, regular expressions standing as values; and the programs
# that already ran, which keep their meaning.

# Line ends

=== newlines may follow each semicolon of a for header
file prog: "BEGIN { for (i = 0;\n     i < 3;\n     i++) n = n i\n  for (;\n;\n) break\n  for (k = 5;\n;\n) if (k-- == 3) break\n  print n, k }\n"
args: yawk -f prog
stdout: "012 2\n"

=== newlines may follow the semicolon after an action or a function body
file prog: "BEGIN { x = 1 };\n\nfunction f() { return 2 };\n\n{ n++ };\n\nEND { print x, f(), n };\n\n"
args: yawk -f prog data
file data: "a\nb\n"
stdout: "1 2 2\n"

=== a newline alone still ends a for header early, and two semicolons between rules stay an error
file prog: "BEGIN { for (i = 0\ni < 3; i++) x }\n"
sh: "$YAWK" -f prog 2>&1 | tail -1; "$YAWK" 'BEGIN { } ;; END { }' 2>&1 | tail -1
stdout~: [^\n]*\^ parse error\n[^\n]*\^ parse error\n

=== a backslash-newline inside a string continues it on the next line
file prog: "BEGIN { s = \"one\\\ntwo\\\n\\tthree\"; print s; print length(s)\n  t = \"a\\\\\"; print t }\n"
args: yawk -f prog
stdout: "onetwo\tthree\n12\na\\\n"

=== line numbers count the lines a string was continued over
file prog: "BEGIN { s = \"a\\\nb\\\nc\"\n  x = = 1 }\n"
args: yawk -f prog
status: 1
stderr~: yawk:  syntax error near line 4:\n  x = = 1 }\n.*

=== an escaped backslash before the newline does not continue the string
file prog: "BEGIN { s = \"a\\\\\nb\" }\n"
args: yawk -f prog
status: 1
stderr~: .*\^ unterminated string\n

=== a continued string that reaches the end of the text is unterminated
file prog: "BEGIN { s = \"a\\\n"
args: yawk -f prog
status: 1
stderr~: .*\^ unterminated string\n

=== a program saved with CRLF line ends runs, from a file and from the command line
file prog: "# note\r\nBEGIN {\r\n  x = 1 \\\r\n + 1\r\n  s = \"p\\\r\nq\"\r\n  if (x == 2 &&\r\n s ~ /pq/) print \"ok\", s\r\n}\r\n{ print $1 }\r\n"
file data: "r1\n"
sh: "$YAWK" -f prog data; "$YAWK" "$(cat prog)" data
stdout: "ok pq\nr1\nok pq\nr1\n"

=== a carriage return anywhere else is still an invalid character; inside a string it is kept
sh: printf 'BEGIN { x = 1 \r+ 1 }\n' > prog; "$YAWK" -f prog 2>&1 | tail -2; printf 'BEGIN { s = "a\rb"; print length(s) }\n' > prog; "$YAWK" -f prog
stdout~: .*\^ Invalid char '\r' in expression\n\n3\n

# A regex literal where a value stands is the record matched against it

=== a regex literal as a value: assigned, tested, negated, passed, added, printed
args: yawk 'function f(v) { return v } { x = /b/; if (/a/) n++; while (/c/ && !k++) w++; print x, !/a/, f(/b/), /a/ + /b/, (/z/) "", n + 0, w + 0 }' data
file data: "ab\nc\n"
stdout: "1 0 1 2 0 1 0\n0 1 0 0 0 1 1\n"

=== in BEGIN the record is empty: a regex literal matches only what the empty string matches
args: yawk 'BEGIN { print /x/, /^$/, /x*/ }'
stdout: "0 1 1\n"

=== regex literals after && and || in a pattern, and combined after a parenthesised one
args: yawk '$2 > 0 && /a/; $1 ~ /c/ && /d/ { print "cd", $0 } (/e/) && NF > 1 { print "e", $0 } !/a|c/ && !/e/ { print "neither", $0 }' data
file data: "a 1\nab 0\ncd 2\ne f\nq\n"
stdout: "a 1\ncd cd 2\ne e f\nneither q\n"

=== match with a regex literal as first argument matches the record's match value
args: yawk '{ print match(/b/, /1/), match(/b/, 0) }' data
file data: "ab\nc\n"
stdout: "1 0\n0 1\n"

=== split with a regex literal separates by the pattern itself, unlike the same text as a string
args: yawk 'BEGIN { print split("a.b.c", p, /\./), split("abc", q, "."), split("axbxc", r, /x/), r[3]; print split("abc", s, /./), split("a  b", t, / /), split("a  b", u, " "), split("a1b22c", v, /[0-9]+/), v[3]; IGNORECASE = 1; print split("aXbxc", w, /x/), w[2] }'
stdout: "3 1 3 c\n4 3 2 3 c\n3 b\n"

=== split with a regex literal into an array parameter, and with a parenthesised literal
args: yawk 'function cut(s, parts) { return split(s, parts, /;+/) } BEGIN { n = cut("x;;y;z", a); print n, a[1] a[2] a[3]; print split("p-q", b, (/-/)), b[2] }'
stdout: "3 xyz\n2 q\n"

=== where a pattern is wanted a parenthesised regex literal is still the pattern
args: yawk '{ s = $0; print (s ~ (/b/)), match(s, (/c/)), sub((/a/), "X", s), s }' data
file data: "abc\n"
stdout: "1 3 1 Xbc\n"

=== a regex literal may begin with "=" wherever a regex literal stands
args: yawk '/=/ { n = split($0, p, /=/); print n, p[2], ($0 ~ /=x/), ($0 !~ /==/), match($0, /=+/), RLENGTH; t = $0; gsub(/=/, "-", t); print t, /=b/ }' data
file data: "a==b=c\nnone\nx=y\n"
stdout: "4  0 0 2 2\na--b-c 1\n2 y 0 1 2 1\nx-y 0\n"

=== invoked as awk the regex literal additions work too
args: awk '/b/ && NF { x = /a/; print x, split($0, p, /b/), !/q/ }' data
file data: "abc\n"
stdout: "1 2 1\n"

# Programs that ran before keep their meaning

=== "/=" after a variable or field still divides and assigns, with or without blanks
args: yawk '{ a = 12; a /= 2; b = 9; b/=3; $2 /= 4; print a, b, $2 }' data
file data: "x 8\n"
stdout: "6 3 2\n"

=== "/" after an operand still divides, even where a regex literal could follow
args: yawk '{ a = 12; print a / 2 / 3, a/2/3, a /2/ 1, NF /2/ 1, $2/2/ 2, (a) /3/ 2 }' data
file data: "x 8\n"
stdout: "2 2 6 1 2 2\n"

=== a regex literal right after "~" ends the match: what follows is concatenated
args: yawk '{ print $1 ~ /a/ + 1, $1 ~ /a/ $2, $1 ~ /a/ -1, $1 !~ /a/ 7 }' data
file data: "ab 2\nc 0\n"
stdout: "11 12 1-1 07\n01 00 0-1 17\n"

=== a pattern that starts with a regex literal and && or || takes the rest of the pattern as one operand
args: yawk '/a/ && $2 > 5 || NF > 1 { print "and", $0 } /c/ || $2 ? "" : "f" { print "or", $0 }' data
file data: "ab 2\nc 0\n=x 5\n"
stdout: "and ab 2\nor c 0\n"

=== the literal given to sub, gsub and match is still the pattern
args: yawk '{ s = $0; print match(s, /b+/) "", RLENGTH, sub(/b/, "[&]", s), s, gsub(/b|c/, "", s), s }' data
file data: "abbc\n"
stdout: "2 2 1 a[b]bc 3 a[]\n"
