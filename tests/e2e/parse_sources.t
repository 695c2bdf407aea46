# Program sources: -f files in order, standard input, the command-line
# program's temporary file, the AWKPATH / INIT search and open failures.
# Which file was read shows in the context line of a deliberate syntax error.

=== lines are counted within each -f file, and the error names the file
file one: "BEGIN {\n}\n"
file two: "\nBEGIN { x = = 1 }\n"
args: yawk -f one -f two
status: 1
stderr~: yawk:  syntax error near line 2:\nBEGIN \{ x = = 1 \}\n\n source line number 2, file `two'\n.*

=== a run-time error names the -f file of the statement and the line within it
file lib.awk: "# helpers\nfunction get(n) { return $n }\n"
file main.awk: "\n{ print get(1) }\n\nEND { print get(-1) }\n"
args: yawk -f lib.awk -f main.awk
stdin: "a\n"
status: 1
stdout: a
stderr: "yawk: fatal error: attempt to access field -1\n input line number 1\n source line number 2, file `lib.awk'\n"

=== no token comes between two sources
file one: "BEGIN { x = 1 "
file two: "}\n"
args: yawk -f one -f two

=== blanks at the end of a source without a final newline do not end the program
file one: "BEGIN { x = 1 }   "
file two: "BEGIN { y = = 1 }\n"
args: yawk -f one -f two
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ y = = 1 \}\n.*

=== "-" reads the program from standard input
stdin: "BEGIN { from_stdin = = 1 }\n"
args: yawk -f -
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ from_stdin = = 1 \}\n.*

=== /dev/stdin names standard input
stdin: "BEGIN { special = = 1 }\n"
args: yawk -f /dev/stdin
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ special = = 1 \}\n.*

=== the temporary copy of the program is gone once it is open
args: yawk 'BEGIN { x = = 1 }'
status: 1
stderr~: yawk:  syntax error near line 1:\n.*
no-file: qx*

=== the temporary copy is gone after a good parse too
args: yawk 'BEGIN { x = 1 }'
no-file: qx*

=== a program file that cannot be opened is fatal
args: yawk -f missing.awk
status: 1
stderr: "yawk: fatal error: cannot open `missing.awk' for reading (No such file or directory)\n\n\n"

=== a directory as program file cannot be opened, it is not an empty program
sh: mkdir d; "$YAWK" -f d
status: 1
stderr~: .*: fatal error: cannot open `d' for reading \(Is a directory\)\n\n\n

# The search path

=== AWKPATH elements are tried in order
file lib/prog.awk: "BEGIN { from_lib = = 1 }\n"
file tools/prog.awk: "BEGIN { from_tools = = 1 }\n"
file prog.awk: "BEGIN { from_cwd = = 1 }\n"
env: AWKPATH=lib;tools
args: yawk -f prog.awk
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ from_lib = = 1 \}\n.*

=== a later AWKPATH element when the first has no such file
file tools/prog.awk: "BEGIN { from_tools = = 1 }\n"
file prog.awk: "BEGIN { from_cwd = = 1 }\n"
env: AWKPATH=lib;tools
args: yawk -f prog.awk
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ from_tools = = 1 \}\n.*

=== the name itself when no AWKPATH element has it
file prog.awk: "BEGIN { from_cwd = = 1 }\n"
env: AWKPATH=lib;tools
args: yawk -f prog.awk
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ from_cwd = = 1 \}\n.*

=== a name with a slash is opened directly
file lib/prog.awk: "BEGIN { from_lib = = 1 }\n"
file prog.awk: "BEGIN { from_cwd = = 1 }\n"
env: AWKPATH=lib
args: yawk -f ./prog.awk
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ from_cwd = = 1 \}\n.*

=== a name with a colon is opened directly
file lib/x: ""
env: AWKPATH=lib
sh: echo 'BEGIN { from_lib = = 1 }' > lib/a:b; echo 'BEGIN { from_cwd = = 1 }' > a:b; "$YAWK" -f a:b
status: 1
stderr~: .*:  syntax error near line 1:\nBEGIN \{ from_cwd = = 1 \}\n.*

=== INIT is the search path when AWKPATH is unset
file inc/prog.awk: "BEGIN { from_init = = 1 }\n"
file prog.awk: "BEGIN { from_cwd = = 1 }\n"
env: INIT=inc
args: yawk -f prog.awk
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ from_init = = 1 \}\n.*

=== INIT is the search path when AWKPATH is empty
file inc/prog.awk: "BEGIN { from_init = = 1 }\n"
env: AWKPATH=
env: INIT=inc
args: yawk -f prog.awk
status: 1
stderr~: yawk:  syntax error near line 1:\nBEGIN \{ from_init = = 1 \}\n.*

=== a search path element too long for any path name is passed over
file lib/prog.awk: "BEGIN { from_lib = = 1 }\n"
sh: AWKPATH="$(printf 'x%.0s' $(seq 5000));lib" "$YAWK" -f prog.awk
status: 1
stderr~: .*:  syntax error near line 1:\nBEGIN \{ from_lib = = 1 \}\n.*

=== invoked as awk, program files are not searched for
file lib/prog.awk: "BEGIN { from_lib = = 1 }\n"
file prog.awk: "BEGIN { from_cwd = = 1 }\n"
env: AWKPATH=lib
args: awk -f prog.awk
status: 1
stderr~: awk:  syntax error near line 1:\nBEGIN \{ from_cwd = = 1 \}\n.*

=== invoked as awk, a file only on AWKPATH cannot be opened
file lib/prog.awk: "BEGIN { from_lib = = 1 }\n"
env: AWKPATH=lib
args: awk -f prog.awk
status: 1
stderr: "awk: fatal error: cannot open `prog.awk' for reading (No such file or directory)\n\n\n"
