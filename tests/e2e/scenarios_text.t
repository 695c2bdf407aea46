# Whole programs about values and input: case folding, hex and octal output, %c,
# rounding, how fields compare, unset variables, reading a second file or a
# command beside the main input, paragraph and one-character records, -f files.

=== case-insensitive matching: IGNORECASE for literals, dynamic patterns, match and gsub; == and index keep case
args: yawk -f ci.awk log
file ci.awk: <<EOF
BEGIN { IGNORECASE = 1 }
/^error/ { e++ }
$0 ~ "warn(ing)?" { w++ }
match($0, /disk/) { print NR, RSTART, RLENGTH, substr($0, RSTART, RLENGTH) }
$1 == "ERROR:" { exact++ }
tolower($1) == "error:" { lower++ }
index($0, "Disk") { idx++ }
{ c = gsub(/e/, "E"); if (c) print c, $0 }
END {
  print e, w, exact, lower, idx
  IGNORECASE = 0
  a = "ERROR" ~ /error/; b = "ERROR" ~ "error"
  print a, b, toupper("mixed Case 123")
}
EOF
file log: <<EOF
Error: Disk full
error: disk slow
WARNING: DISK hot
ok: warned user
ERROR: none
EOF
stdout: <<EOF
1 8 4 Disk
1 Error: Disk full
2 8 4 disk
1 Error: disk slow
3 10 4 DISK
2 ok: warnEd usEr
2 ERROR: nonE
3 2 1 3 1
0 0 MIXED CASE 123
EOF

=== hex input decoded by hand, printed in decimal, octal, hex, zero-filled and unsigned; %X in upper case
args: yawk -f hex.awk data
file hex.awk: <<EOF
function hex(s,   i, n, c) {
  n = 0; s = tolower(s)
  for (i = 1; i <= length(s); i++) { c = index("0123456789abcdef", substr(s, i, 1)); if (c == 0) return -1; n = n * 16 + c - 1 }
  return n
}
{ v = hex($1); printf "%s -> %d %o %x %08x %-6x| %u\n", $1, v, v, v, v, v, v }
END { printf "%X|%#x|%lx|%c\n", 255, 255, 65, 66 }
EOF
file data: <<EOF
ff
1A
0
7fffffff
ffffffff
xyz
EOF
stdout: <<EOF
ff -> 255 377 ff 000000ff ff    | 255
1A -> 26 32 1a 0000001a 1a    | 26
0 -> 0 0 0 00000000 0     | 0
7fffffff -> 2147483647 17777777777 7fffffff 7fffffff 7fffffff| 2147483647
ffffffff -> -1 37777777777 ffffffff ffffffff ffffffff| 4294967295
xyz -> -1 37777777777 ffffffff ffffffff ffffffff| 4294967295
FF|0xff|41|B
EOF

=== a %c table of letters; %c of numbers, strings, widths; a field read as text gives its first character
args: yawk -f chars.awk data
file chars.awk: <<EOF
BEGIN {
  for (i = 65; i < 91; i++) { printf "%c", i; if ((i - 64) % 13 == 0) printf "\n" }
  printf "%c%c%c|%.2c|%c|%5c|%-3c|\n", 321, "hello", 97.9, "hello", "", "z", "y"
}
{ printf "%c %c\n", $1, $1 + 0 }
EOF
file data: "66\nabc\n"
stdout: "ABCDEFGHIJKLM\nNOPQRSTUVWXYZ\nAha|he||    z|y  |\n6 B\na \x00\n"

=== rounding: int is the floor, int(x + 0.5) rounds half up, %.0f rounds half to even, %d truncates
args: yawk -f round.awk data
file round.awk: <<EOF
{ printf "%s: int %d, round %d, %%.0f %.0f, %%.2f %.2f, %%d %d, half %d\n", $1, int($1), int($1 + 0.5), $1, $1, $1, int($1 / 2) }
END { print int(-0.5), int(-7 / 2), -7 % 2, int(7.999999999), 0.1 * 3, 2 / 3 }
EOF
file data: <<EOF
2.5
3.5
-2.5
-2.6
0.49999
2.675
1e3
EOF
stdout: <<EOF
2.5: int 2, round 3, %.0f 2, %.2f 2.50, %d 2, half 1
3.5: int 3, round 4, %.0f 4, %.2f 3.50, %d 3, half 1
-2.5: int -3, round -2, %.0f -2, %.2f -2.50, %d -2, half -2
-2.6: int -3, round -3, %.0f -3, %.2f -2.60, %d -2, half -2
0.49999: int 0, round 0, %.0f 0, %.2f 0.50, %d 0, half 0
2.675: int 2, round 3, %.0f 3, %.2f 2.67, %d 2, half 1
1e3: int 1000, round 1000, %.0f 1000, %.2f 1000.00, %d 1000, half 500
-1 -4 -1 7 0.3 0.666667
EOF

=== fields compare as numbers when both look numeric (no sign, blank or exponent), else as text
# the concatenation with "" gives no text comparison: two numeric-looking strings still compare as numbers
args: yawk -F: '{ printf "%s %s: %s %s %s\n", $1, $2, ($1 < $2 ? "lt" : ($1 == $2 ? "eq" : "gt")), ($1 == $2 + 0 ? "num-eq" : "num-ne"), ($1 "" == $2 "" ? "str-eq" : "str-ne") }'
stdin: <<EOF
10:9
9:10
10:10.0
abc:10
1e3:999
+1:0
-0:0
.5:0.4
007:7
abc:abd
:x
5.:5
 1:1
EOF
stdout: <<EOF
10 9: gt num-ne str-ne
9 10: lt num-ne str-ne
10 10.0: eq num-eq str-eq
abc 10: gt num-ne str-ne
1e3 999: lt num-ne str-ne
+1 0: lt num-ne str-ne
-0 0: eq num-eq str-eq
.5 0.4: gt num-ne str-ne
007 7: eq num-eq str-eq
abc abd: lt num-ne str-ne
 x: lt num-ne str-ne
5. 5: eq num-eq str-eq
 1 1: lt num-ne str-ne
EOF

=== a field once used in arithmetic compares as a number from then on
args: yawk -F: '{ a = ($1 < $2); n = $1 + 0; b = ($1 < $2); print a, b }'
stdin: "abc:10\n1e3:999\n"
stdout: "0 1\n1 0\n"

=== unset variables and elements: 0 in arithmetic, empty in text, false in tests; a reference creates the element
args: yawk -f unset.awk
file unset.awk: <<EOF
BEGIN {
  print x + 0, "[" x "]", length(x), (x == 0), (x == ""), x++, x
  print y * 2, y "" y, (y < 1), (y < "a")
  n = u[1] + u[2]
  print n, length(u[3]), ((3 in u) ? "made" : "absent"), ((4 in u) ? "made" : "absent")
  if (!z) print "unset is false"
  s = s "a"; t += 5; print s, t
  for (k in u) c++
  print c
  printf "%d|%s|%c|\n", nope, nope, nope
}
EOF
stdout: "0 [] 0 1 1 0 1\n0  1 1\n0 0 made absent\nunset is false\na 5\n3\n0||\x00|\n"

=== pasting a second file beside the main input with getline var < file; NR and FNR count only the main input
args: yawk -f paste.awk left
file paste.awk: <<EOF
{
  if ((getline r < "right") > 0) print $0 "\t" r
  else print $0 "\t(" r ")"
}
END {
  print NR, FNR
  close("right")
  while ((getline < "right") > 0) print "again", $0, NF, NR
  print "[" $0 "]", NF
}
EOF
file left: "a\nb\nc\n"
file right: "1 x\n2 y\n"
stdout: <<EOF
a	1 x
b	2 y
c	(2 y)
3 3
again 1 x 2 3
again 2 y 2 3
[] 0
EOF

=== a command's output read into arrays, closed, and read again; a command with no output leaves the variable alone
args: yawk -f cmd.awk
file cmd.awk: <<EOF
BEGIN {
  cmd = "printf 'pear 3\\napple 10\\nfig 7\\n' | sort"
  while ((cmd | getline line) > 0) { n++; split(line, f); name[n] = f[1]; qty[n] = f[2] }
  close(cmd)
  for (i = 1; i <= n; i++) printf "%d %-6s %3d\n", i, name[i], qty[i]
  while ((cmd | getline line) > 0) again++
  print again, line
  v = "kept"; r = ("true" | getline v); print r, v
  "echo x:y:z" | getline s; print split(s, parts, ":"), parts[3]
}
EOF
stdout: <<EOF
1 apple   10
2 fig      7
3 pear     3
3 pear 3
0 kept
3 z
EOF

=== paragraph-mode address records with FS "\n": leading and repeated blank lines make no records
args: yawk -f addr.awk book
file addr.awk: <<EOF
BEGIN { RS = ""; FS = "\n" }
{ printf "%d: %s | %s | %d lines\n", NR, $1, $NF, NF }
$0 ~ /Springfield/ { hits = hits " " $1 }
END { print "in Springfield:" hits }
EOF
file book: "\n\nAnn Smith\n12 Oak St\nSpringfield\n\nBob Jones\nPO Box 7\n\n\n\nCy Young\n1 Main St\nApt 2\nSpringfield\n"
stdout: <<EOF
1: Ann Smith | Springfield | 3 lines
2: Bob Jones | PO Box 7 | 2 lines
3: Cy Young | Springfield | 4 lines
in Springfield: Ann Smith Cy Young
EOF

=== paragraphs flattened to one line each by assigning a field to itself
args: yawk 'BEGIN { RS = ""; FS = "\n"; OFS = ", " } { $1 = $1; print }' book
file book: "Ann Smith\n12 Oak St\n\nBob Jones\nPO Box 7\n"
stdout: "Ann Smith, 12 Oak St\nBob Jones, PO Box 7\n"

=== RS ";": empty records between adjacent separators, newlines kept inside records, no warning after a final ";"
args: yawk 'BEGIN { RS = ";" } { gsub(/\n/, "\\n"); print NR ": [" $0 "]", NF }' data
file data: "a b;c;;\nd e f;"
stdout: <<EOF
1: [a b] 2
2: [c] 1
3: [] 0
4: [\nd e f] 3
EOF

=== RS ",": a line of values summed; the newline ends the last record, which is not terminated
args: yawk 'BEGIN { RS = "," } { s += $0 } END { print s, NR }' data
file data: "1,2,3\n"
stdout: "6 3\n"
stderr: <<EOF
yawk: warning: record not terminated
 input line number 2, file `data'
 source line number 1
EOF

=== several -f files: functions used across files, BEGIN actions in file order
args: yawk -f lib.awk -f main.awk
file lib.awk: <<EOF
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function shout(s) { return toupper(trim(s)) bang() }
BEGIN { print "lib begin" }
EOF
file main.awk: <<EOF
function bang() { return "!" }
BEGIN { print "main begin" }
{ print "[" shout($0) "]" }
END { print trim("  done  ") }
EOF
stdin: "  hi there \n"
stdout: <<EOF
lib begin
main begin
[HI THERE!]
done
EOF

=== with three -f files an error names the file and the line within it
args: yawk -f a.awk -f b.awk -f c.awk
file a.awk: "function half(x) { return x / 2 }\n"
file b.awk: "function field(n) { return $n }\n"
file c.awk: "{ print half($1), field(-1) }\n"
stdin: "8\n"
stdout: "4 "
stderr: <<EOF
yawk: fatal error: attempt to access field -1
 input line number 1
 source line number 1, file `b.awk'
EOF
status: 1
