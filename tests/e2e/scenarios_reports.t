# Whole report programs over small logs and tables: counts, sums, averages,
# printf layouts, range patterns, CSV-like fields, word frequencies.

=== status counts, byte totals and an error list over an access log
args: yawk -f report.awk access.log
file report.awk: <<EOF
{ n[$5]++; bytes += $6 }
$5 >= 400 { err++; print "error:", $4, $5 }
END {
  for (s in n) print s, n[s] | "sort"
  close("sort")
  printf "total %d bytes in %d requests, %d errors (%.1f%%)\n", bytes, NR, err, 100 * err / NR
}
EOF
file access.log: <<EOF
2024-01-01 10:00:01 GET /index.html 200 512
2024-01-01 10:00:02 GET /about.html 200 1024
2024-01-01 10:00:05 POST /login 302 0
2024-01-01 10:01:00 GET /missing 404 128
2024-01-02 09:00:00 GET /index.html 200 512
2024-01-02 09:30:00 GET /index.html 500 64
EOF
stdout: <<EOF
error: /missing 404
error: /index.html 500
200 3
302 1
404 1
500 1
total 2240 bytes in 6 requests, 2 errors (33.3%)
EOF

=== per-page sum and average in aligned columns, sorted by a command that runs at the end
args: yawk '{ sum[$4] += $6; cnt[$4]++ } END { for (p in sum) printf "%-12s:%5d:%7.1f\n", p, sum[p], sum[p] / cnt[p] | "sort -t: -k2,2nr"; print "pages:" }' access.log
file access.log: <<EOF
2024-01-01 10:00:01 GET /index.html 200 512
2024-01-01 10:00:02 GET /about.html 200 1024
2024-01-01 10:00:05 POST /login 302 0
2024-01-01 10:01:00 GET /missing 404 128
2024-01-02 09:30:00 GET /index.html 500 64
EOF
stdout: <<EOF
pages:
/about.html : 1024: 1024.0
/index.html :  576:  288.0
/missing    :  128:  128.0
/login      :    0:    0.0
EOF

=== a CSV table with -F: header skipped, an empty cell, numbers compared as numbers
args: yawk -F, -f emp.awk emp.csv
file emp.awk: <<EOF
NR == 1 { next }
$3 == "" { print "no salary:", $1; next }
{ tot[$2] += $3; n[$2]++; if ($3 > max) { max = $3; who = $1 } }
END {
  for (d in tot) printf "%-6s %7.2f %d\n", d, tot[d] / n[d], n[d] | "sort"
  close("sort")
  print "top:", who, max
}
EOF
file emp.csv: <<EOF
name,dept,salary
alice,eng,100
bob,ops,80
carol,eng,120
dave,ops,
eve,sales,95.5
frank,ops,9
EOF
stdout: <<EOF
no salary: dave
eng     110.00 2
ops      44.50 2
sales    95.50 1
top: carol 120
EOF

=== a field " 12" with a blank inside a CSV cell is no number: it compares as text
# " 12" against "9" is a string comparison (the blank sorts first); "12" against "9" is numeric
args: yawk -F, '{ print ($1 > $2) ? "greater" : "not greater" }'
stdin: <<EOF
12,9
 12,9
abc,10
EOF
stdout: <<EOF
greater
not greater
greater
EOF

=== word frequencies, case folded and punctuation dropped, sorted by count then word
args: yawk -f wf.awk text
file wf.awk: <<EOF
{
  $0 = tolower($0)
  gsub(/[^a-z ]/, "")
  for (i = 1; i <= NF; i++) freq[$i]++
}
END {
  cmd = "sort -k2,2nr -k1,1"
  for (w in freq) printf "%s\t%d\n", w, freq[w] | cmd
  close(cmd)
}
EOF
file text: <<EOF
The quick brown fox. The lazy dog!
A fox, a dog; the END.
EOF
stdout: <<EOF
the	3
a	2
dog	2
fox	2
brown	1
end	1
lazy	1
quick	1
EOF

=== section extraction with a range pattern that opens and closes on marker lines
args: yawk '/^BEGIN DATA/, /^END DATA/ { if ($1 != "BEGIN" && $1 != "END") print NR ": " $0 }' file
file file: <<EOF
header
BEGIN DATA
one
two
END DATA
noise
BEGIN DATA
three
EOF
stdout: <<EOF
3: one
4: two
8: three
EOF

=== a range whose end pattern matches its start line selects that line alone
args: yawk '/^\[/, /^\[/' conf
file conf: <<EOF
[server]
host = a
[client]
retries = 3
EOF
stdout: <<EOF
[server]
[client]
EOF

=== an ini file read with a regular-expression FS set in BEGIN
args: yawk -f ini.awk conf
file ini.awk: <<EOF
BEGIN { FS = " *= *" }
/^\[/ { sec = substr($0, 2, length($0) - 2); next }
/^#/ || NF < 2 { next }
{ print sec "." $1 "=" $2 }
EOF
file conf: <<EOF
# comment
[server]
host = example.org
port=8080

[client]
retries   =   3
EOF
stdout: <<EOF
server.host=example.org
server.port=8080
client.retries=3
EOF

=== -F with a longer argument is a regular expression, as FS set in the program
args: yawk -F' *= *' '{ print $1 "|" $2 "|" NF }'
stdin: "host = a\n"
stdout: "host|a|2\n"

=== reformatting fixed columns with printf: widths, precision, left justification, %c and %%
args: yawk -f fmt.awk items
file fmt.awk: <<EOF
BEGIN { printf "%-8s %6s %8s\n", "item", "qty", "price" }
{ printf "%-8s %6d %8.2f %c%s\n", $1, $2, $3, toupper(substr($1, 1, 1)), ($3 > 10 ? " *" : "") ; total += $2 * $3 }
END { printf "%-8s %6s %8.2f\n%d%% done, %5.1e\n", "total", "", total, 100, total }
EOF
file items: <<EOF
apple 3 0.5
melon 1 12.25
cherry 250 0.02
EOF
stdout: <<EOF
item        qty    price
apple         3     0.50 A
melon         1    12.25 M *
cherry      250     0.02 C
total              18.75
100% done, 1.9e+01
EOF

=== %g goes through 13 significant digits by default; print uses OFMT, and a string form once made is kept
args: yawk 'BEGIN { x = 3.14159265358979; printf "%g|%.3g|%10.4g|%-6g|\n", x, x, x, 2.5; print x, 100 / 3, 2^31, 2^31 - 1, 1e6, 0.1 + 0.2; OFMT = "%.2f"; print x, 3, 17 / 4 }'
stdout: <<EOF
3.14159265359|3.14|     3.142|2.5   |
3.14159 33.3333 2.14748e+09 2147483647 1000000 0.3
3.14159 3.00 4.25
EOF

=== column sums with NF, the last field, and int() rounding down
args: yawk '{ for (i = 1; i <= NF; i++) col[i] += $i; if (NF > maxnf) maxnf = NF; last += $NF } END { for (i = 1; i <= maxnf; i++) printf "%s%s", col[i], (i < maxnf ? " " : "\n"); print last, int(last / NR), int(-7 / 2) }'
stdin: <<EOF
1 2 3
4 5 6.5
-1 0
EOF
stdout: <<EOF
4 7 9.5
9.5 3 -4
EOF

=== paragraph mode: one record per block; a newline inside a block is no blank for the fields
args: yawk 'BEGIN { RS = "" } { print NR ": " $1 " has " NF " fields; last " $NF }'
stdin: <<EOF
alice
  admin ops

bob dev


carol
EOF
stdout: <<EOF
1: alice
 has 3 fields; last ops
2: bob has 2 fields; last dev
3: carol has 1 fields; last carol
EOF

=== rebuilding records: OFS, a changed field, a field past the end, trailing empties kept
args: yawk 'BEGIN { OFS = "-" } { $2 = toupper($2); print; $6 = "f"; print NF, $0; $6 = ""; print NF, $0 }'
stdin: "a b c\n"
stdout: <<EOF
a-B-c
6-a-B-c---f
6-a-B-c---
EOF

=== assigning NF does not cut the record
args: yawk '{ NF = 2; print; print NF }'
stdin: "a b c d\n"
stdout: <<EOF
a b c d
4
EOF
