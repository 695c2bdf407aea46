# The arithmetic built-ins, rand and srand, and system.

=== int rounds down, the others are the usual functions
args: yawk 'BEGIN { print int(-3.5), int(3.9), int(-0.5), int(2), int("3.7abc"); print sqrt(16), exp(0), log(1), atan2(0, -1), atan2(1, 0), sin(0), cos(0) }'
stdout: <<EOF
-4 3 -1 2 3
4 1 0 3.14159 1.5708 0 1
EOF

=== without an argument they work on the record
stdin: "2.5\n"
args: yawk '{ print int(), int, (exp() > 12) }'
stdout: "2 2 1\n"

=== rand gives the same first values in every run without srand
args: yawk 'BEGIN { printf "%.9f %.9f %.9f\n", rand(), rand(), rand() }'
stdout: "0.487476809 0.071560717 0.003953152\n"

=== srand returns the previous seed and restarts the sequence
args: yawk 'BEGIN { print srand(5), srand(7); a = rand(); b = rand(); print srand(7); print (rand() == a), (rand() == b); printf "%.9f\n", a }'
stdout: <<EOF
1 5
7
1 1
0.174621042
EOF

=== seeds are cut to 16 bits for the generator but reported whole
args: yawk 'BEGIN { srand(70000); a = rand(); print srand(4464); b = rand(); print (a == b), srand(-2.7), srand() }'
stdout: "70000\n1 4464 -2\n"

=== srand without an argument seeds from the clock
args: yawk 'BEGIN { srand(); t = srand(); print (t > 1000000000) }'
stdout: "1\n"

=== system returns the exit status, after everything printed so far
args: yawk 'BEGIN { print "before"; printf "partial "; r = system("echo command; exit 3"); print "after", r; print system("true"), system("exit 255") }'
stdout: <<EOF
before
partial command
after 3
0 255
EOF

=== system flushes redirected output first
args: yawk 'BEGIN { print "in the file" > "f.txt"; system("cat f.txt"); print "to stderr" > "/dev/stderr"; system("echo done") }'
stdout: <<EOF
in the file
done
EOF
stderr: "to stderr\n"
