# match, sub and gsub: RSTART and RLENGTH, replacement text, the empty-match
# rule, targets of every kind, case folding and dynamic patterns.

=== match sets RSTART and RLENGTH as numbers
args: yawk 'BEGIN { print RSTART; print match("foobar", /o+/), RSTART, RLENGTH; print match("abc", /x/), RSTART, RLENGTH; print match("abc", /x*/), RSTART, RLENGTH; print match("xxab", "a.") }'
stdout: <<EOF
0
2 2 2
0 0 -1
1 1 0
3
EOF

=== RSTART holds a number after match even when its string form was used before
args: yawk 'BEGIN { RSTART = "text"; match("ab", /b/); print RSTART + 0, (RSTART == 2), length(RSTART) }'
stdout: "2 1 1\n"

=== gsub counts replacements and never searches inserted text again
args: yawk 'BEGIN { s = "foo boo"; print gsub(/o/, "0", s), s; t = "aaa"; print gsub(/a/, "aa", t), t; u = "abcab"; print gsub(/a|b/, "", u), u }'
stdout: <<EOF
4 f00 b00
3 aaaaaa
4 c
EOF

=== & stands for the match, backslash-& for a literal &, other backslashes stay
file prog.awk: <<EOF
BEGIN {
  s = "foo"; sub(/o+/, "[&&]", s); print s
  s = "a.b"; gsub(/\./, "\\&", s); print s
  s = "ab"; sub(/a/, "\\q", s); print s
  s = "x"; sub(/x/, "\\\\&", s); print s
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
f[oooo]
a&b
\qb
\&
EOF

=== empty matches are replaced, except one touching the match before; the search then moves on one character
file prog.awk: <<EOF
function g(re, r, s,   n) { n = gsub(re, r, s); print n, "[" s "]" }
function one(re, r, s,   n) { n = sub(re, r, s); print n, "[" s "]" }
BEGIN {
  g("x*", "-", "abc"); g("b*", "-", "abc"); g("a*", "<&>", "baaac"); g("c*$", "-", "abc")
  g("$", ";", "abc"); g("^", ">", "a\nb"); g("^a*", "", "aab"); g("x*", "-", "")
  one("^", "> ", "abc"); one("x*", "-", "abc"); one("b*$", "-", "abb"); one("$", "!", "")
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
4 [-a-b-c-]
3 [-a-c-]
3 [<>b<aaa>c<>]
1 [ab-]
1 [abc;]
2 [>a
>b]
1 [b]
1 [-]
1 [> abc]
1 [-abc]
1 [a-]
1 [!]
EOF

=== sub and gsub on the record with empty matches: prefixing and appending lines, also in strict mode
sh: printf 'a b\nc\n' | "$YAWK" '{ sub(/^/, "> "); gsub(/$/, ";"); print NF ": " $0 }'; printf 'x\n' | "$AWK" '{ print gsub(/y*/, "."), $0 }'
stdout: <<EOF
3: > a b;
2: > c;
2 .x.
EOF

=== the search resumes in the new text, just after the inserted replacement
args: yawk 'BEGIN { s = "aaa"; print gsub(/^a/, "", s), "[" s "]"; s = "aaa"; print gsub(/^a/, "b", s), s; s = "aa"; print gsub(/\<a/, "x ", s), "[" s "]" }'
stdout: <<EOF
3 []
1 baa
2 [x x ]
EOF

=== sub on the record re-splits its fields
stdin: "foo bar\n"
args: yawk '{ n = sub(/o/, "[&] x"); print n, NF, $2, $0 }'
stdout: "1 3 xo f[o] xo bar\n"

=== gsub on a field rebuilds the record with OFS
stdin: "a-a b-b c\n"
args: yawk 'BEGIN { OFS = ":" } { gsub(/-/, "+", $2); print; print NF }'
stdout: <<EOF
a-a:b+b:c
3
EOF

=== no replacement leaves the record and its fields alone
stdin: "a  b\n"
args: yawk '{ print sub(/z/, "y"), $0, NF }'
stdout: "0 a  b 2\n"

=== the target is resolved once
args: yawk 'BEGIN { a[0] = "xa"; a[1] = "ya"; i = 0; sub(/a/, "b", a[i++]); print i, a[0], a[1] }'
stdout: "1 xb ya\n"

=== a changed target is a string; a shared value is copied first
args: yawk 'BEGIN { x = 5; sub(/5/, "6", x); print x + 1, (x < 10); y = "abc"; z = y; sub(/b/, "B", y); print y, z }'
stdout: <<EOF
7 1
aBc abc
EOF

=== the replacement may be the target itself
args: yawk 'BEGIN { s = "ab"; print gsub(/a|b/, s, s), s }'
stdout: "2 abab\n"

=== an unassignable target only counts
args: yawk 'BEGIN { print gsub(/a/, "b", "banana") }'
stdout: "3\n"

=== IGNORECASE folds constant and dynamic patterns, and unfolds them again
args: yawk 'BEGIN { IGNORECASE = 1; s = "aA"; print gsub(/A/, "x", s), s; t = "aA"; print gsub("a", "y", t), t; IGNORECASE = 0; s = "aA"; print gsub(/A/, "x", s), s; print match("xAb", /a/) }'
stdout: <<EOF
2 xx
2 yy
1 ax
0
EOF

=== invoked as awk, IGNORECASE changes nothing
args: awk 'BEGIN { IGNORECASE = 1; s = "aA"; print gsub(/A/, "x", s), s, match("xa", "A") }'
stdout: "1 ax 0\n"

=== dynamic patterns come from any expression, numbers included
args: yawk 'BEGIN { s = "a1b22c"; print gsub("[0-9]" "+", "#", s), s; t = 12312; print gsub(1, "one", t), t }'
stdout: <<EOF
2 a#b#c
2 one23one2
EOF

=== a dynamic pattern that does not compile is fatal
args: yawk 'BEGIN { s = "a("; sub(s, "x", s) }'
status: 1
stderr~: yawk: fatal error: Unmatched \\\(: /a\(/\n.*

=== gsub across every record of a file
file data: <<EOF
banana
apple
cherry
EOF
args: yawk '{ n += gsub(/a/, "A") } { print } END { print n }' data
stdout: <<EOF
bAnAnA
Apple
cherry
4
EOF

=== gsub on each record: a new record text kept in a variable stays as it was when later records change
stdin: "banana\napple\ncherry\navocado\n"
args: yawk '{ n = gsub(/a/, "A") } NR == 1 { first = $0 } NR == 3 { third = $0 } { print n, $0 } END { print first, third }'
stdout: <<EOF
3 bAnAnA
1 Apple
0 cherry
2 AvocAdo
bAnAnA cherry
EOF

=== one byte for another over a long text: every occurrence counted and changed, up to the last byte
args: yawk 'BEGIN { for (i = 0; i < 4103; i++) s = s (i % 3 ? "a" : "x"); n = gsub(/a/, "b", s); print n, length(s), gsub(/x/, "y", s), s ~ /[ax]/, substr(s, 4090) }'
stdout: 2735 4103 1368 0 ybbybbybbybbyb

=== a plain-text pattern gives what the same pattern in a group gives: counts and texts, sub and gsub, every kind of replacement
file prog.awk: <<EOF
BEGIN {
  nt = split("|a|aaa|aaaa|banana|abcabc|xyz|a.b*c|ab\\ab|x1X1", t, "|")
  np = split("a|aa|ana|abc|b|c|.|*|1|X1|ab", p, "|")
  nr = split("|X|XY|&&|\\&|[&]|ab|b|\\\\&|\\q", r, "|")
  for (fold = 0; fold <= 1; fold++) {
    IGNORECASE = fold
    for (i = 1; i <= nt; i++) for (j = 1; j <= np; j++) for (k = 1; k <= nr; k++) {
      lit = p[j]; if (lit == "." || lit == "*") lit = "\\" lit
      s1 = t[i]; s2 = t[i]; n1 = gsub(lit, r[k], s1); n2 = gsub("(" lit ")", r[k], s2)
      s3 = t[i]; s4 = t[i]; n3 = sub(lit, r[k], s3); n4 = sub("(" lit ")", r[k], s4)
      cases++
      if (n1 != n2 || s1 != s2 || n3 != n4 || s3 != s4) { bad++; print "differs:", t[i], lit, r[k], s1, s2, s3, s4 }
    }
  }
  print cases, bad + 0
  s = "banana"; print gsub(/ana/, "<&>", s), s; s = "aaaa"; print gsub(/aa/, "b", s), s
  s = "x1X1"; IGNORECASE = 1; print gsub(/x1/, "y", s), s; IGNORECASE = 0; s = "x1X1"; print gsub(/x1/, "yy", s), s
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
2200 0
1 b<ana>na
2 bb
2 yy
1 yyX1
EOF

=== one byte for another over texts of every length around the sixteen-byte blocks: the same counts and texts as the general search
args: yawk 'BEGIN { for (n = 0; n <= 40; n++) { s = ""; for (i = 0; i < n; i++) s = s (i % 3 == 1 ? "x" : "a"); t = s; c1 = gsub(/a/, "b", s); c2 = gsub(/(a)/, "b", t); if (c1 != c2 || s != t) bad++; total += c1 } print total, bad + 0 }'
stdout: 547 0
