# printf and sprintf: the format engine reached from programs, argument
# evaluation order, redirection and bytes that print cannot show.

=== printf writes exactly the formatted bytes, with nothing added
args: yawk 'BEGIN { printf "abc"; printf ""; printf "%d|%s|%c", 42, "x", 65 }'
stdout: "abc42|x|A"

=== arguments are evaluated in the order conversions take them, unused ones never
file prog.awk: <<EOF
function f() { print "f was called"; return 1 }
BEGIN {
  i = 0
  printf "%s %s\n", i++, i++
  printf "%d\n", 1, f()
  printf "%*d|%d\n", i++, 42
  printf "%*q|%d\n", i++, 42
  print "i is " i
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
0 1
1
42|0
%*q|3
i is 4
EOF

=== sprintf gives a value usable like any string
args: yawk 'BEGIN { s = sprintf("%5.2f|%-4d|%x", 3.14159, 7, 255); print s; print length(s) }'
stdout: <<EOF
 3.14|7   |ff
13
EOF

=== NUL bytes from %c and from strings survive printf and sprintf
args: yawk 'BEGIN { printf "a%cb", 0; s = sprintf("%c%s", "", "\0z"); printf "[%s]%d\n", s, length(s) }'
stdout: "a\x00b[\x00z]2\n"

=== %c of a field: a numeric-looking field is still a string until used as a number
stdin: "65 66\n"
args: yawk '{ printf "%c%c\n", $1, $2 + 0 }'
stdout: "6B\n"

=== printf to a file and appending to it
args: yawk 'BEGIN { printf "%s-", "one" > "out.txt"; printf "%s\n", "two" > "out.txt"; close("out.txt"); printf "%03d\n", 7 >> "out.txt" }'
expect-file out.txt: "one-two\n007\n"

=== a long report line and a wide field are written whole
args: yawk 'BEGIN { s = sprintf("%200s", "x"); printf "%s|%s\n", s, s }'
stdout~: [ ]{199}x\|[ ]{199}x\n

=== numbers given to %s use their string form
args: yawk 'BEGIN { printf "%s %s %s %s\n", 1/4, 100000, 2147483648, 1e6 + 0.5 }'
stdout: "0.25 100000 2.14748e+09 1e+06\n"

=== the format is kept while an argument replaces the variable it came from
args: yawk 'BEGIN { f = "%s-%s\n"; printf f, "a", (f = "changed") }'
stdout: "a-changed\n"

# 2^31 - 1 digits are more than the C library formats in one call; the bytes
# go out as they are made instead of piling up in memory first
=== a huge width or precision is written in full
sh: "$YAWK" 'BEGIN { printf "%.2147483647f|", 1; printf "%999999999d|", 7 }' | wc -c
stdout: "3147483650\n"
timeout: 120

=== an argument that closes the statement's own redirection
args: yawk 'function shut() { close("out"); return "lost" } BEGIN { printf "%s\n", shut() > "out"; printf "kept\n" > "out" }'
expect-file out: "kept\n"

=== next inside a printf or sprintf argument abandons the statement and leaks nothing
args: yawk "function skip() { next } NR == 1 { printf \"%s %s\\n\", \"a\", skip(), \"b\" } NR == 2 { x = sprintf(\"%d%s\", 1, skip()) } { print \"record\", NR }"
stdin: "1\n2\n3\n"
stdout: "record 3\n"

=== the conversions i X E F G, the flags + space #, integer precisions and *
file prog.awk: <<EOF
BEGIN {
  printf "%i|%X|%E|%F|%G\n", 42.9, 48879, 1500, 0.25, 0.0001
  printf "%+d|% d|%+.2f|%+g\n", 3, 3, 3, -3
  printf "%#o|%#x|%#.0f|%#g\n", 8, 255, 3, 1
  printf "%.3d|%6.4x|%-6.2d|\n", 5, 255, -5
  printf "%*d|%-*s|%.*f|%*s|\n", 4, 1, 3, "a", 1, 2.25, -3, "b"
  printf "%ld %lld %hd %hhd %zd %jd %td %Lf\n", 1, 2, 3, 4, 5, 6, 7, 8
  n = split("10 200 3000", v)
  for (k = 1; k <= n; k++) printf "%*s|%-*s|\n", 6, v[k], 6, v[k]
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
42|BEEF|1.500000E+03|0.250000|0.0001
+3| 3|+3.00|-3
010|0xff|3.|1.000000000000
005|  00ff|-05   |
   1|a  |2.2|b  |
1 2 3 4 5 6 7 8.000000
    10|10    |
   200|200   |
  3000|3000  |
EOF

=== specifications that are still not conversions are copied and take no argument
args: yawk 'BEGIN { printf "%5%|%q|%-05d|%lhd|%*5d|%y%d|%\n", 7 }'
stdout: "%|%q|%-05d|%lhd|%*5d|%y7|%\n"

=== %c of a number keeps its low 8 bits, in strict mode too
args: awk 'BEGIN { printf "%c%c%c\n", 65, 321, 65 + 512; x = sprintf("%+i %X", 1, 10); print x }'
stdout: "AAA\n+1 A\n"

=== %f rounds the exact binary value half to even and keeps the sign of a negative value rounding to zero
args: yawk 'BEGIN { n = split("0.125 0.375 2.5 3.5 -0.001 1e-300 999999999.9999999 0.0000000015 2.675 1e9 -7.25", v, " "); for (i = 1; i <= n; i++) { x = v[i] + 0; printf "%.2f %.0f %.9f %+08.1f|%-7.1f|% f|%F\n", x, x, x, x, x, x, x } }'
stdout: <<END
0.12 0 0.125000000 +00000.1|0.1    | 0.125000|0.125000
0.38 0 0.375000000 +00000.4|0.4    | 0.375000|0.375000
2.50 2 2.500000000 +00002.5|2.5    | 2.500000|2.500000
3.50 4 3.500000000 +00003.5|3.5    | 3.500000|3.500000
-0.00 -0 -0.001000000 -00000.0|-0.0   |-0.001000|-0.001000
0.00 0 0.000000000 +00000.0|0.0    | 0.000000|0.000000
1000000000.00 1000000000 999999999.999999881 +1000000000.0|1000000000.0| 1000000000.000000|1000000000.000000
0.00 0 0.000000001 +00000.0|0.0    | 0.000000|0.000000
2.67 3 2.675000000 +00002.7|2.7    | 2.675000|2.675000
1000000000.00 1000000000 1000000000.000000000 +1000000000.0|1000000000.0| 1000000000.000000|1000000000.000000
-7.25 -7 -7.250000000 -00007.2|-7.2   |-7.250000|-7.250000
END

=== a constant format read once still runs fresh each time: arguments whose functions print with other formats, stars, abandoned specifications
args: yawk 'function f(x) { printf "[%s|%5.1f]", x, x; return sprintf("%d%%", x) } BEGIN { for (i = 1; i <= 3; i++) printf "%s %-*d|%.*s|%q %z %5%|%c\n", f(i), i, i, i, "abcdef", 65 + i; printf "%d %d\n", 1; s = "%x-"; printf s "\n", 255; s = "%o"; printf s "\n", 8 }'
stdout: <<END
[1|  1.0]1% 1|a|%q %5%|B
[2|  2.0]2% 2 |ab|%q %5%|C
[3|  3.0]3% 3  |abc|%q %5%|D
1 0
ff-
10
END
