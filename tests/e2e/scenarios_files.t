# Programs that work across files and streams: joins, FILENAME/FNR, operands
# between files, getline from files and commands, several outputs, ARGV, ENVIRON.

=== a join of two files with NR == FNR, missing keys reported, totals per customer
args: yawk -f join.awk users orders
file join.awk: <<EOF
NR == FNR { name[$1] = $2; next }
{
  who = ($1 in name) ? name[$1] : "unknown(" $1 ")"
  total[who] += $3
  printf "%-12s %-5s %6.2f\n", who, $2, $3
}
END { for (w in total) print w, total[w] | "sort"; close("sort"); print FILENAME, FNR, NR }
EOF
file users: <<EOF
1 alice
2 bob
3 carol
EOF
file orders: <<EOF
1 book 12.50
3 pen 1.25
1 lamp 30
4 cup 3
EOF
stdout: <<EOF
alice        book   12.50
carol        pen     1.25
alice        lamp   30.00
unknown(4)   cup     3.00
alice 42.5
carol 1.25
unknown(4) 3
orders 4 7
EOF

=== FILENAME and FNR per file, a separator between files, an empty file in the middle
args: yawk 'FNR == 1 { if (NR > 1) print "--"; print "[" FILENAME "]" } { print FNR, NR, $0 } END { print NR, FILENAME }' a empty b
file a: "x\ny\n"
file empty: ""
file b: "z\n"
stdout: <<EOF
[a]
1 1 x
2 2 y
--
[b]
1 3 z
3 b
EOF

=== name=value operands between files change the separator and a variable per file
args: yawk '{ print tag, $2 }' tag=first FS=: one tag=second FS=, two
file one: "a:b\nc:d\n"
file two: "e,f\n"
stdout: <<EOF
first b
first d
second f
EOF

=== a lookup table loaded in BEGIN with getline < file, closed and read again
args: yawk -f lookup.awk orders
file lookup.awk: <<EOF
function load(   line, f, n) {
  n = 0
  while ((getline line < "users") > 0) { split(line, f); u[f[1]] = f[2]; n++ }
  close("users")
  return n
}
BEGIN { print load(), "users"; print load(), "again"; print (getline x < "nosuchfile") }
$1 in u { print u[$1], $2 }
!($1 in u) { print "?", $2 > "/dev/stderr" }
EOF
file users: "1 alice\n3 carol\n"
file orders: "1 book\n2 pen\n3 lamp\n"
stdout: <<EOF
2 users
2 again
-1
alice book
carol lamp
EOF
stderr: "? pen\n"

=== output split into several files by a key, then read back in END
args: yawk -f split.awk data
file split.awk: <<EOF
{ out = $1 ".txt"; print $2 > out; seen[out]++ }
END {
  for (f in seen) close(f)
  while ((getline l < "a.txt") > 0) print "a:", l
  while ((getline l < "b.txt") > 0) print "b:", l
}
EOF
file data: <<EOF
a 1
b 2
a 3
b 4
a 5
EOF
stdout: <<EOF
a: 1
a: 3
a: 5
b: 2
b: 4
EOF
expect-file a.txt: "1\n3\n5\n"
expect-file b.txt: "2\n4\n"

=== > truncates once per open, >> appends, close in between starts over
args: yawk 'BEGIN { print "one" > "f"; print "two" > "f"; close("f"); print "three" > "f"; print "x" > "log"; close("log"); print "y" >> "log" }'
expect-file f: "three\n"
expect-file log: "x\ny\n"

=== reading a command's output with getline: into $0, into a variable, in a loop
args: yawk -f cmd.awk
file cmd.awk: <<EOF
BEGIN {
  "echo hello big world" | getline
  print $2, NF, NR
  "echo 41" | getline n
  print n + 1
  cmd = "printf 'b\\na\\nc\\n' | sort"
  while ((cmd | getline line) > 0) out = out line
  print out, (cmd | getline line)
  close(cmd)
  cmd | getline line
  print line
}
EOF
stdout: <<EOF
big 3 0
42
abc 0
a
EOF

=== printing to sort through a pipe: the command runs at close, output before it comes first
args: yawk '{ print $2, $1 | "sort -n" } END { print "sorted:"; close("sort -n"); print "end" }'
stdin: <<EOF
b 3
a 10
c 2
EOF
stdout: <<EOF
sorted:
2 c
3 b
10 a
end
EOF
no-file: pip*

=== two output pipes collect apart; system() output follows what was printed before it
args: yawk 'BEGIN { print "1" | "cat -n"; print "x" | "tr x y"; print "before"; system("echo sys"); close("tr x y"); print "after" }'
stdout~: before\nsys\n\s*y\nafter\n\s*1\s+1\n

=== exit status of system() and close() of a failing command
args: yawk 'BEGIN { print system("exit 3"); print "data" | "cat >/dev/null; exit 2"; print close("cat >/dev/null; exit 2") }'
stdout: <<EOF
3
512
EOF
stderr~: yawk: warning: pipe close of "cat >/dev/null; exit 2" failed \(.*\)\.\n\n source line number 1\n

=== ARGV edited in BEGIN: an operand skipped, one added, the arguments listed
args: yawk -f argv.awk orders x=1
file argv.awk: <<EOF
BEGIN {
  for (i = 0; i < ARGC; i++) print i, ARGV[i]
  ARGV[1] = ""
  ARGV[ARGC++] = "users"
}
{ print FILENAME, x, $0 }
EOF
file orders: "never read\n"
file users: "1 alice\n"
stdout: <<EOF
0 yawk
1 orders
2 x=1
users 1 1 alice
EOF

=== a deleted ARGV element is skipped; ARGC lowered ends the walk early
args: yawk 'BEGIN { delete ARGV[1]; ARGC = 3 } { print FILENAME ": " $0 }' a b c
file a: "A\n"
file b: "B\n"
file c: "C\n"
stdout: "b: B\n"

=== ENVIRON: reading values, a value holding "=", a missing name
args: yawk 'BEGIN { print ENVIRON["GREETING"], ENVIRON["OPTS"], "[" ENVIRON["NOPE"] "]", ("NOPE" in ENVIRON), ("OPTS" in ENVIRON) }'
env: GREETING=hello
env: OPTS=a=1,b=2
stdout: "hello a=1,b=2 [] 1 1\n"

=== a missing input file stops the run after the earlier files were processed
args: yawk '{ print FILENAME, $0 } END { print "not reached" }' a nosuchfile
file a: "x\n"
stdout: "a x\n"
stderr: <<EOF
yawk: fatal error: cannot open file `nosuchfile' for reading (No such file or directory)
 input line number 1, file `a'
 source line number 1
EOF
status: 1

=== plain getline walks into the next file, setting FILENAME and FNR
args: yawk 'FNR == 1 { while ((r = getline) > 0) n++; print FILENAME, n, r, "[" $0 "]" }' a b
file a: "1\n2\n3\n"
file b: "4\n5\n"
stdout: <<EOF
a 2 0 []
b 3 0 []
EOF

=== exit in a rule: no more input, END still runs, the status kept
args: yawk '$1 == "stop" { exit 4 } { print } END { print "end at", NR, $0 }'
stdin: <<EOF
go
stop here
never
EOF
stdout: <<EOF
go
end at 2 stop here
EOF
status: 4
