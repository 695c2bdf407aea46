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
