# --posix: built-in functions, arithmetic, printf and command pipes.  Each title states the rule shown.

=== substr(s, m, n) is the characters at positions i with m <= i < m + n, on the exact numbers
args: yawk --posix 'BEGIN { s = "hello"; print substr(s, 0, 2) "|" substr(s, 1.5, 2) "|" substr(s, -1, 3) "|" substr(s, 2) "|" substr(s, 4, 100) "|" substr(s, 6) "|" substr(s, 2, 0) "|" substr(s, 2, -1) "|" }'
stdout: "h|el|h|ello|lo||||\n"

=== beside it, the default dialect moves a start before the string to its first character and keeps the length
args: yawk 'BEGIN { s = "hello"; print substr(s, 0, 2) "|" substr(s, 1.5, 2) "|" substr(s, -1, 3) }'
stdout: "he|he|hel\n"

=== substr with a huge length or start stays within the string
args: yawk --posix 'BEGIN { s = "abc"; print substr(s, 2, 1e300) "|" substr(s, -1e300, 1e300) "|" substr(s, 1e300) "|" substr(s, -1e300) }'
stdout: "bc|||abc\n"

=== int() truncates toward zero
args: yawk --posix 'BEGIN { print int(3.7), int(-3.7), int(-0.5) + 0, int("12abc") }'
stdout: "3 -3 0 12\n"

=== beside it, the default dialect's int() rounds toward minus infinity
args: yawk 'BEGIN { print int(-3.7) }'
stdout: "-4\n"

=== division by zero is a fatal error
sh: "$YAWK" --posix 'BEGIN { print "before"; x = 1 / 0; print "after" }'; echo "rc=$?"
stdout: "before\nrc=1\n"
stderr~: \S*yawk: fatal error: division by zero\n\n source line number 1\n

=== remainder by zero, and the assignment forms, are fatal too
sh: for p in 'BEGIN { print 5 % 0 }' 'BEGIN { x = 5; x /= 0 }' 'BEGIN { x = 5; x %= 0 }'; do "$YAWK" --posix "$p" 2>/dev/null; echo "rc=$?"; done
stdout: "rc=1\nrc=1\nrc=1\n"

=== beside it, the default dialect's division by zero gives 0 and goes on
args: yawk 'BEGIN { print 1 / 0, 5 % 0 }'
stdout: "0 0\n"

=== unary plus converts its operand to a number
args: yawk --posix 'BEGIN { x = +"3x"; print x, length(+"012"), (+"10" < +"9") }'
stdout: "3 2 0\n"

=== beside it, the default dialect's unary plus leaves the operand as it is
args: yawk 'BEGIN { print +"3x" }'
stdout: "3x\n"

=== rand() is in [0, 1) and srand's sequence is the default dialect's, only scaled by 2^31
sh: "$YAWK" --posix 'BEGIN { srand(7); for (i = 0; i < 5; i++) printf "%.0f ", rand() * 2147483648; print "" }' > a; "$YAWK" 'BEGIN { srand(7); for (i = 0; i < 5; i++) printf "%.0f ", rand() * 2147483647; print "" }' > b; cmp a b && echo same
stdout: "same\n"

=== rand() never returns 1 or more
args: yawk --posix 'BEGIN { srand(1); for (i = 0; i < 200000; i++) if (rand() >= 1) bad++; print bad + 0 }'
stdout: "0\n"

=== printf %g without a precision is %.6g; with one, C's %g
args: yawk --posix 'BEGIN { printf "%g %g %g %g %.3g %.0g %G %g\n", 3.14159265358979, 1e-5, 100000, 1000000, 2.71828, 1234, 1e20, 0.0001 }'
stdout: "3.14159 1e-05 100000 1e+06 2.72 1e+03 1E+20 0.0001\n"

=== beside it, the default dialect's %g without a precision gives 13 digits
args: yawk 'BEGIN { printf "%g\n", 3.14159265358979 }'
stdout: "3.14159265359\n"

=== printf %g keeps its flags and width
args: yawk --posix 'BEGIN { printf "[%10g] [%-8g] [%+g] [%#g] [%08.3g]\n", 1.5, 2.25, 3, 1, 3.14159 }'
stdout: "[       1.5] [2.25    ] [+3] [1.00000] [00003.14]\n"

=== %d and %i take the integer part with a 64-bit range
args: yawk --posix 'BEGIN { printf "%d %i %d %d %x %o\n", 2^40, -2^53, 3.99, -3.99, 2^36, 2^33 }'
stdout: "1099511627776 -9007199254740992 3 -3 1000000000 100000000000\n"

=== beside it, the default dialect's %d keeps 32 bits
args: yawk 'BEGIN { printf "%d\n", 2^40 + 5 }'
stdout: "5\n"

=== %d saturates beyond the 64-bit range and gives 0 for nan
args: yawk --posix 'BEGIN { printf "%d %d %d\n", 2^70, -2^70, log(-1) }'
stdout: "9223372036854775807 -9223372036854775808 0\n"

=== %c of a number is the character with that code; of a string its first character
args: yawk --posix 'BEGIN { printf "%c%c%c|%c\n", 65, 98.6, 48 + 1, "xyz" }'
stdout: "Ab1|x\n"

=== close of a command returns its exit status
args: yawk --posix 'BEGIN { "exit 3" | getline; print close("exit 3"); print "x" | "cat >/dev/null; exit 4"; print close("cat >/dev/null; exit 4"); print "a" | "cat"; print close("cat") }'
stdout: "3\n4\na\n0\n"

=== close of a command killed by a signal returns 256 + the signal number
args: yawk --posix 'BEGIN { "kill -9 $$" | getline; print close("kill -9 $$") }'
stdout: "265\n"

=== close of a name that is not open returns -1
args: yawk --posix 'BEGIN { print close("nothing open"), close("") }'
stdout: "-1 -1\n"

=== beside it, the default dialect returns 0 for a name that is not open, and the raw status of a command
args: yawk 'BEGIN { print close("nothing open"); print "x" | "cat >/dev/null; exit 4"; print close("cat >/dev/null; exit 4") }'
stdout: "0\n1024\n"
stderr~: .*

=== a command's non-zero status is no warning, not even at the end
sh: "$YAWK" --posix 'BEGIN { print "x" | "cat >/dev/null; exit 1" }'; echo "rc=$?"
stdout: "rc=0\n"

=== cmd | getline reads what the command writes while it runs
args: yawk --posix 'BEGIN { cmd = "echo first; sleep 2; echo second"; cmd | getline a; print a; close(cmd) }'
stdout: "first\n"
timeout: 10

=== print | cmd starts the command at its first use and it reads what is flushed
args: yawk --posix 'BEGIN { cmd = "cat > out"; print "one" | cmd; fflush(cmd); system("until grep -q one out 2>/dev/null; do sleep 0.05; done; cat out"); print "two" | cmd; close(cmd); system("cat out") }'
stdout: "one\none\ntwo\n"
timeout: 20

=== output buffered before a command starts comes first
args: yawk --posix 'BEGIN { printf "a "; "echo b" | getline x; print x; printf "c "; print "d" | "cat"; close("cat"); print "e" }'
stdout: "a b\nc d\ne\n"

=== the lines a command writes, each a record; NR counts them for cmd | getline
args: yawk --posix 'BEGIN { while (("printf \"1 2\\n3\\n\"" | getline) > 0) print NR ": " $0 " " NF }'
stdout: "1: 1 2 2\n2: 3 1\n"

=== no temporary file is made for a command pipe
sh: "$YAWK" --posix 'BEGIN { print "x" | "cat >/dev/null"; "echo y" | getline; close("echo y") }'; ls
stdout: ""
no-file: pip*

=== index of the empty string is 0, as in the default dialect
args: yawk --posix 'BEGIN { print index("abc", ""), index("abc", "c"), index("", "a") }'
stdout: "0 3 0\n"

=== length without an argument is length($0)
sh: echo hello | "$YAWK" --posix '{ print length, length() }'
stdout: "5 5\n"

=== toupper and tolower change only ASCII letters
args: yawk --posix 'BEGIN { print toupper("aBc-1"), tolower("ÄBC") }'
stdout: "ABC-1 Äbc\n"

=== system flushes output first and returns the exit status
args: yawk --posix 'BEGIN { printf "x"; r = system("echo y; exit 5"); print r }'
stdout: "xy\n5\n"

=== fflush of a name that is not open returns -1, fflush() 0
args: yawk --posix 'BEGIN { print fflush("nope"), fflush() }'
stdout: "-1 0\n"

=== a command read through a pipe never closed is waited for at exit: what it does after its last line is done
sh: "$YAWK" --posix 'BEGIN { "echo a; sleep 1; echo done > f" | getline x; print x }'; cat f
stdout: "a\ndone\n"

=== at exit a command writing on for ever ends by SIGPIPE, also when yawk was started with SIGPIPE ignored
sh: "$YAWK" --posix 'BEGIN { "yes" | getline x; print x }'; trap '' PIPE; "$YAWK" --posix 'BEGIN { "while :; do echo y; done" | getline x; print x }'; echo "rc=$?"
stdout: "y\ny\nrc=0\n"
