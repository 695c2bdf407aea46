# Small text tools written as whole programs: duplicates, reversing, transposing,
# moving and dropping columns, joining and wrapping lines, layouts with printf,
# numbering, bars, top-N, pivot tables, split and join, trimming.

=== uniq and duplicate counts: first sightings in order; "10" and "10.0" are one value for == but two keys
args: yawk -f dup.awk data
file dup.awk: <<EOF
!seen[$0]++ { order[++n] = $0 }
{ count[$0]++ }
$0 == prev { adj++ }
{ prev = $0 }
END {
  for (i = 1; i <= n; i++) if (count[order[i]] > 1) print count[order[i]], order[i]
  print n, "distinct;", adj, "adjacent repeats"
}
EOF
file data: <<EOF
apple
banana
apple
apple
10
10.0
cherry
banana
EOF
stdout: <<EOF
3 apple
2 banana
5 distinct; 2 adjacent repeats
EOF

=== lines in reverse order, and the words of each line reversed; an empty line stays empty
args: yawk -f tac.awk data
file tac.awk: <<EOF
{ line[NR] = $0 }
END {
  for (i = NR; i >= 1; i--) {
    n = split(line[i], w)
    s = ""
    for (j = n; j >= 1; j--) s = s w[j] (j > 1 ? " " : "")
    print s
  }
}
EOF
file data: <<EOF
one two three
four

five  six
EOF
stdout: <<EOF
six five

four
three two one
EOF

=== transposing a ragged matrix with (i, j) keys; holes tested with (i, j) in m
args: yawk -f tr.awk data
file tr.awk: <<EOF
{ for (i = 1; i <= NF; i++) m[NR, i] = $i; if (NF > maxnf) maxnf = NF }
END {
  for (i = 1; i <= maxnf; i++) {
    row = ""
    for (j = 1; j <= NR; j++) row = row (j > 1 ? " " : "") ((j, i) in m ? m[j, i] : "-")
    print row
  }
}
EOF
file data: <<EOF
1 2 3
4 5
6 7 8 9
EOF
stdout: <<EOF
1 4 6
2 5 7
3 - 8
- - 9
EOF

=== swapping columns, then dropping column 2 by shifting: NF stays, the emptied last field keeps its place
args: yawk -f cols.awk data
file cols.awk: <<EOF
BEGIN { OFS = "," }
{
  t = $1; $1 = $3; $3 = t
  print
  for (i = 2; i < NF; i++) $i = $(i + 1)
  $NF = ""
  print NF ": " $0
}
EOF
file data: <<EOF
a b c d
x y z
p
EOF
stdout: <<EOF
c,b,a,d
4: c,a,d,
z,y,x
3: z,x,
,,p
3: ,p,
EOF

=== joining lines: all with commas, continuation lines ending in a backslash, groups of three through ORS
args: yawk -f join.awk data
file join.awk: <<EOF
{ all = all (NR > 1 ? "," : "") $0 }
/\\$/ { sub(/[ \t]*\\$/, ""); buf = buf $0 " "; next }
{ print buf $0; buf = "" }
END { print "[" buf "]"; print all }
EOF
file data: <<EOF
first \
second \
third
alone
tail \
EOF
stdout: <<EOF
first second third
alone
[tail ]
first \,second \,third,alone,tail \
EOF

=== ORS changed per record puts three records on a line
args: yawk '{ ORS = (NR % 3 ? "," : "\n"); print } END { if (NR % 3) printf "\n" }'
stdin: "a\nb\nc\nd\ne\n"
stdout: "a,b,c\nd,e,\n"

=== word wrapping at 20 columns with length and substr; a word longer than the width is cut
args: yawk -f wrap.awk text
file wrap.awk: <<EOF
BEGIN { width = 20 }
{
  for (i = 1; i <= NF; i++) {
    w = $i
    while (length(w) > width) { flush(); print substr(w, 1, width); w = substr(w, width + 1) }
    if (line == "") line = w
    else if (length(line) + 1 + length(w) <= width) line = line " " w
    else { print line; line = w }
  }
}
END { flush() }
function flush() { if (line != "") print line; line = "" }
EOF
file text: <<EOF
The quick brown fox jumps over the lazy dog and a supercalifragilisticexpialidocious word
ends here.
EOF
stdout: <<EOF
The quick brown fox
jumps over the lazy
dog and a
supercalifragilistic
expialidocious word
ends here.
EOF

=== centring with widths built into the format; a zero width pads nothing; right, left and cut
args: yawk -f centre.awk data
file centre.awk: <<EOF
function centre(s, w,   left) {
  left = int((w - length(s)) / 2)
  return sprintf("%" left "s%s%" (w - left - length(s)) "s", "", s, "")
}
{ print "|" centre($0, 11) "|" }
END { printf "[%8s][%-8s][%.3s][%8.3s][%-8.3s]\n", "right", "left", "truncate", "truncate", "truncate" }
EOF
file data: <<EOF
abc
hello

even
centred-11!
EOF
stdout: <<EOF
|    abc    |
|   hello   |
|           |
|   even    |
|centred-11!|
[   right][left    ][tru][     tru][tru     ]
EOF

=== numbering lines: every line zero-padded, non-blank lines counted like nl
args: yawk '{ printf "%03d ", NR } NF { printf "%6d\t%s\n", ++n, $0; next } { print }'
stdin: "alpha\n\n  \nbeta\n"
stdout: "001      1\talpha\n002 \n003   \n004      2\tbeta\n"

=== a histogram: bars built in a loop, scaled to the largest value, rounded with int(x + 0.5)
args: yawk -f hist.awk data
file hist.awk: <<EOF
{ k[NR] = $1; v[NR] = $2; total += $2; if ($2 > max) max = $2 }
END {
  for (i = 1; i <= NR; i++) {
    len = int(v[i] * 20 / max + 0.5)
    bar = ""
    for (j = 0; j < len; j++) bar = bar "#"
    printf "%-6s|%-20s|%5.1f%%\n", k[i], bar, 100 * v[i] / total
  }
}
EOF
file data: <<EOF
mon 12
tue 30
wed 0
thu 7.5
EOF
stdout: <<EOF
mon   |########            | 24.2%
tue   |####################| 60.6%
wed   |                    |  0.0%
thu   |#####               | 15.2%
EOF

=== top-N by repeated search for the largest: numeric order, ties by name, delete, stop when empty
args: yawk -f top.awk scores
file top.awk: <<EOF
{ score[$1] = $2 }
END {
  for (r = 1; r <= 6; r++) {
    best = ""
    for (name in score)
      if (best == "" || score[name] > score[best] || (score[name] == score[best] && name < best)) best = name
    if (best == "") break
    printf "%d. %s %s\n", r, best, score[best]
    delete score[best]
  }
  for (name in score) left++
  print r, left + 0
}
EOF
file scores: <<EOF
ann 90
bob 9
cat 100
dan 90
eve 85
EOF
stdout: <<EOF
1. cat 100
2. ann 90
3. dan 90
4. eve 85
5. bob 9
6 0
EOF

=== a pivot table over (row, column) keys: order of first sight, holes shown, row and column sums
args: yawk -F, -f pivot.awk sales.csv
file pivot.awk: <<EOF
NR > 1 {
  t[$1, $2] += $3
  if (!($1 in rows)) { rows[$1]; rorder[++nr] = $1 }
  if (!($2 in cols)) { cols[$2]; corder[++nc] = $2 }
}
END {
  printf "%-6s", "region"
  for (j = 1; j <= nc; j++) printf " %6s", corder[j]
  printf " %7s\n", "total"
  for (i = 1; i <= nr; i++) {
    r = rorder[i]; sum = 0
    printf "%-6s", r
    for (j = 1; j <= nc; j++) {
      c = corder[j]
      if ((r, c) in t) { printf " %6.1f", t[r, c]; sum += t[r, c]; colsum[c] += t[r, c] }
      else printf " %6s", "-"
    }
    printf " %7.1f\n", sum
    grand += sum
  }
  printf "%-6s", "total"
  for (j = 1; j <= nc; j++) printf " %6.1f", colsum[corder[j]]
  printf " %7.1f\n", grand
  for (k in t) cells++
  split(rorder[1] SUBSEP corder[1], parts, SUBSEP)
  print cells, "cells;", parts[1], parts[2], length(SUBSEP)
}
EOF
file sales.csv: <<EOF
region,quarter,amount
east,Q1,10
west,Q1,4.5
east,Q2,2
east,Q1,5
north,Q3,1
EOF
stdout: <<EOF
region     Q1     Q2     Q3   total
east     15.0    2.0      -    17.0
west      4.5      -      -     4.5
north       -      -    1.0     1.0
total    19.5    2.0    1.0    22.5
4 cells; east Q1 1
EOF

=== split into arrays and joined back: a path reversed, a query string, numbers summed, a regex separator
args: yawk -f sj.awk
file sj.awk: <<EOF
function join(a, n, sep,   i, s) { s = a[1]; for (i = 2; i <= n; i++) s = s sep a[i]; return s }
BEGIN {
  n = split("/usr/local/bin/", p, "/")
  printf "%d:", n; for (i = 1; i <= n; i++) printf "[%s]", p[i]; print ""
  out = ""; for (i = n; i >= 1; i--) if (p[i] != "") out = out (out == "" ? "" : ".") p[i]
  print out
  m = split("name=ann&age=42&city=&x", pairs, "&")
  for (i = 1; i <= m; i++) { if (split(pairs[i], kv, "=") < 2) kv[2] = "(none)"; val[kv[1]] = kv[2]; keys[i] = kv[1] }
  for (i = 1; i <= m; i++) printf "%s%s:%s", (i > 1 ? ", " : ""), keys[i], val[keys[i]]
  print ""
  n = split("3 1 2", nums); s = 0; for (i = 1; i <= n; i++) s += nums[i]; print n, s, nums[1] nums[2] nums[3]
  n = split("a1b22c333d", parts, "[0-9]+"); print n, join(parts, n, "-")
  n = split(join(parts, n, "-"), parts, "-"); print n, join(parts, n, "")
}
EOF
stdout: <<EOF
5:[][usr][local][bin][]
bin.local.usr
name:ann, age:42, city:, x:(none)
3 6 312
4 a-b-c-d
4 abcd
EOF

=== trimming with anchored sub and gsub: every field of a CSV line, leading only, trailing only, around commas
args: yawk -f trim.awk data
file trim.awk: <<EOF
BEGIN { FS = ","; OFS = "|" }
{
  orig = $0
  for (i = 1; i <= NF; i++) gsub(/^[ \t]+|[ \t]+$/, "", $i)
  print NF, $0
  t = orig; n = gsub(/^ +/, "", t); printf "lead %d [%s]\n", n, t
  t = orig; n = gsub(/ +$/, "", t); printf "trail %d [%s]\n", n, t
  t = orig; n = gsub(/ *, */, ",", t); printf "sep %d [%s]\n", n, t
  t = "abc"; n = gsub(/^ */, "", t); printf "none %d [%s]\n", n, t
}
EOF
file data: "  a , b b ,c  ,  \n"
stdout: <<EOF
4|a|b b|c|
lead 1 [a , b b ,c  ,  ]
trail 1 [  a , b b ,c  ,]
sep 3 [  a,b b,c,]
none 1 [abc]
EOF
