# Syntax errors: the report (line, context, marker, message), the lexical
# errors, and the programs the grammar rejects or accepts.

=== a parse error shows the line and a marker under the lexer's position
args: yawk 'BEGIN { x = = 1 }'
status: 1
stderr: <<EOF
yawk:  syntax error near line 1:
BEGIN { x = = 1 }


              ^ parse error
EOF

=== a tab before the error position stays a tab in the marker line
file prog: "BEGIN {\tx = = 1 }\n"
args: yawk -f prog
status: 1
stderr: "yawk:  syntax error near line 1:\nBEGIN {\tx = = 1 }\n\n source line number 1, file `prog'\n       \t      ^ parse error\n"

=== an error at the end of a source without a final newline shows its last line
file prog: "BEGIN {"
args: yawk -f prog
status: 1
stderr: "yawk:  syntax error near line 1:\nBEGIN {\n\n source line number 1, file `prog'\n        ^ parse error\n"

=== an error at the very end of the text shows its last line, the marker past its end
sh: p=$(printf 'BEGIN {\nx'); "$YAWK" "${p%x}"
status: 1
stderr~: \S*yawk:  syntax error near line 1:\nBEGIN \{\n\n\n {8}\^ parse error\n

=== the last line of a -f file ending in a newline is the context of an error at its end
file prog: "function f(x) {\n\treturn x\n"
args: yawk -f prog
status: 1
stderr: "yawk:  syntax error near line 2:\n\treturn x\n\n source line number 2, file `prog'\n\t         ^ parse error\n"

=== an error found on a newline token names the next line with no context
args: yawk 'BEGIN { x ='
status: 1
stderr: "yawk:  syntax error near line 2:\n\n\n\n ^ parse error\n"

=== an unterminated string names its own line with an empty context
args: yawk 'BEGIN { x = "abc }'
status: 1
stderr: "yawk:  syntax error near line 1:\n\n\n\n ^ unterminated string\n"

=== an unterminated regexp is counted past its newline
file prog: "BEGIN { }\n$0 ~ /abc\n"
args: yawk -f prog
status: 1
stderr: "yawk:  syntax error near line 3:\n$0 ~ /abc\n\n source line number 3, file `prog'\n         ^ unterminated regexp\n"

=== a regexp ending in a backslash at the end of the text
file prog: "$0 ~ /abc\\"
args: yawk -f prog
status: 1
stderr~: yawk:  syntax error near line 1:\n\$0 ~ /abc\\\n\n source line number 1, file `prog'\n {11}\^ unterminated regexp ends with \\\n

=== a text that ends right after the opening slash of a regexp
file prog: "$0 ~ /"
args: yawk -f prog
status: 1
stderr: "yawk:  syntax error near line 1:\n$0 ~ /\n\n source line number 1, file `prog'\n       ^ unterminated regexp\n"

=== an apostrophe is an invalid character; the message has its own newline
args: yawk "BEGIN { x = 'a' }"
status: 1
stderr: "yawk:  syntax error near line 1:\nBEGIN { x = 'a' }\n\n\n              ^ Invalid char ''' in expression\n\n"

=== a backslash not before a newline is an invalid character
args: yawk 'BEGIN { x = 1 \ }'
status: 1
stderr~: .*\^ Invalid char '\\' in expression\n\n

=== a NUL byte inside a line is an invalid character, not the end of the line
file prog: "BEGIN { x = 1 \x00 = = }\n"
args: yawk -f prog
status: 1
stderr~: .*\^ Invalid char '\x00' in expression\n\n

=== the report goes by the invocation name
args: awk 'BEGIN { x = = 1 }'
status: 1
stderr~: awk:  syntax error near line 1:\n.*\^ parse error\n

=== a single ampersand is a parse error
args: yawk 'a & b'
status: 1
stderr~: .*\n    \^ parse error\n

=== an empty line after a trailing && ends the expression
file prog: "a &&\n\nb\n"
args: yawk -f prog
status: 1
stderr~: yawk:  syntax error near line 3:\n.*\^ parse error\n

=== ten thousand nested parentheses overflow the parser stack
sh: "$YAWK" "BEGIN { x = $(printf '(%.0s' $(seq 10000)) 1 }"
status: 1
stderr~: .*:  syntax error near line 1:\nBEGIN \{ x = \({10000} 1 \}\n\n\n +\^ parser stack overflow\n

=== three thousand nested parentheses grow the stack and parse
sh: "$YAWK" "BEGIN { if (0) x = $(printf '(%.0s' $(seq 3000)) 1 $(printf ')%.0s' $(seq 3000)) }"

=== BEGIN and END without an action: messages, parsing goes on, status 1
file prog: "BEGIN\nEND\n{ }\n"
args: yawk -f prog
status: 1
stderr: <<EOF
yawk:  error near line 2: BEGIN blocks must have an action part

 source line number 2, file `prog'
yawk:  error near line 3: END blocks must have an action part

 source line number 3, file `prog'
EOF

=== a syntax error after a BEGIN without action is still reported
file prog: "BEGIN\n{ x = = 1 }\n"
args: yawk -f prog
status: 1
stderr~: yawk:  error near line 2: BEGIN blocks must have an action part\n\n source line number 2, file `prog'\nyawk:  syntax error near line 2:\n.*\^ parse error\n

# Where a regular expression may stand

=== the regexp forms that are allowed in actions
file prog: <<EOF
BEGIN { if (0) { if ($0 ~ /re/) print; sub(/a/, "b"); gsub(/a/, "b", s); n = match(s, /x/)
  x = $1 ~ /a/ && $2 !~ /b/ } }
EOF
args: yawk -f prog

# Comparisons, matches and print lists

=== a match cannot be chained
args: yawk 'a ~ b ~ c'
status: 1
stderr~: .*\^ parse error\n

=== a comparison cannot be chained
args: yawk 'a == b == c'
status: 1
stderr~: .*\^ parse error\n

=== a print redirection takes one operand
args: yawk 'BEGIN { print a > "f" b }'
status: 1
stderr~: .*\^ parse error\n

=== a print list cannot hold "<"
args: yawk 'BEGIN { print a < b }'
status: 1
stderr~: .*\^ parse error\n

=== a print list cannot hold a piped getline
args: yawk 'BEGIN { print a | getline }'
status: 1
stderr~: .*\^ parse error\n

=== the print forms that are allowed
file prog: <<EOF
BEGIN { if (0) { print (a, b) > "f"; print a, b > "f"; print (a < b); print (a)(b) >> "g"
  printf "%d\n", x | "cat"; print; print > "f"; print a ~ b, getline < "f" } }
EOF
args: yawk -f prog

# Statements and rules

=== else needs a terminator before it
args: yawk 'BEGIN { if (x) print else print }'
status: 1
stderr~: .*\^ parse error\n

=== else after a semicolon or a newline
file prog: "BEGIN { if (1) x = 1; else print\n if (1) x = 1\n else print }\n"
args: yawk -f prog

=== a semicolon after a rule at the end of a source is fine
file prog: "BEGIN { x = 1 };"
args: yawk -f prog

=== newlines after the last rule are fine
file prog: "\n\nBEGIN { x = 1 }\n\n\n"
args: yawk -f prog

=== empty braces are an empty body or statement
args: yawk 'function f() { } function g() {} BEGIN { f(); g(); if (x) { } else {}; while (i++ < 3) {}; print i }'
stdout: 4

=== empty actions and empty statements are fine
file prog: "BEGIN { }\nBEGIN { ; }\nBEGIN { if (0) { ; } }\n"
args: yawk -f prog

=== for-in needs a plain name
args: yawk 'BEGIN { for ((i) in a) n++ }'
status: 1
stderr~: .*\^ parse error\n

=== newlines may follow the places that allow them
file prog: <<EOF
function g(a,
  b)
{ return a &&
  b ||   # a comment after ||
  c }
BEGIN { if (0)
  for (i = 0; i < 3; i++)
    while (0)
      do
        x = f(1,
          2)
      while (0)
  else
    y = 1 }
EOF
args: yawk -f prog

=== the function keyword with and without a space before the parameters
file prog: "function f (x) { return x }\nfunc g(x) { return x }\n"
args: yawk -f prog

# Long lines are read whole

=== a comment longer than any buffer ends at its newline
sh: printf 'BEGIN { x = 1 } # %s = = \n' "$(printf 'c%.0s' $(seq 700))" > prog; "$YAWK" -f prog

=== a string longer than any buffer stays one token
sh: printf 'BEGIN { x = "%s" }\n' "$(printf 's%.0s' $(seq 700))" > prog; "$YAWK" -f prog

=== a regexp longer than any buffer stays one token
sh: printf 'BEGIN { if (0) x = $0 ~ /%s/ }\n' "$(printf 'r%.0s' $(seq 700))" > prog; "$YAWK" -f prog

=== an error far along a long line shows the whole line
sh: printf 'BEGIN { %s = = 1 }\n' "$(printf 'n%.0s' $(seq 700))" > prog; "$YAWK" -f prog 2>&1 | sed -n '2p;5p' | wc -c
stdout: 1444

# Function definitions

=== a function whose name is a variable already used
args: yawk 'BEGIN { x = 1 } function x() { return 1 }'
status: 1
stderr: "yawk: fatal error: function name `x' previously defined\n\n\n"

=== a function defined twice
args: yawk 'function f(a) { return a } function f(b) { return b }'
status: 1
stderr: "yawk: fatal error: function name `f' previously defined\n\n\n"

=== a function's own name is no variable inside its body
args: yawk 'function f(a) { f = a }'
status: 1
stderr: <<EOF
yawk:  syntax error near line 1:
function f(a) { f = a }


                    ^ function `f' used as a variable in its own body
EOF

=== a function's own name is no array inside its body
args: yawk 'function f(a) { return f[a] }'
status: 1
stderr~: .*\^ function `f' used as a variable in its own body\n

# Strict mode

=== tolower and toupper are plain names when invoked as awk
args: awk 'function toupper(s) { return s } BEGIN { tolower = 1 }'

=== tolower and toupper are built-ins otherwise
args: yawk 'function toupper(s) { return s }'
status: 1
stderr~: .*\^ parse error\n
