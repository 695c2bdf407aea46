# Patterns made of one-byte items alone (each once, optional, repeated or
# counted) and assertions are searched without running their code: each case
# must give what the general matcher gives.

=== repeated one-byte items give back what the rest of the pattern needs, longest count first
args: yawk '{ s = $0; n = gsub(/[^ ]+/, "<&>", s); printf "%s %s|", n, s; s = $0; n = gsub(/a*a/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/[a-c]*b/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/x?x/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/a{1,3}a/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/a{2,3}/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/a{0,2}b/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/[0-9]+5/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/a*c/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/[0-9]+\.[0-9]/, "X", s); printf "%s %s|", n, s; s = $0; n = sub(/[0-9]+\.[0-9]+ [a-z]+ and/, "<&>", s); printf "%s %s|", n, s; print "" }' data
file data: 'aab caab ab\nhello world x_y\n12 345.6 cab and 1.2.3 x 12.5 dog and\nxxaxx  aaaa\naaa\nbbabab_aab\nA-abCx ABC a.d ad a and a\n01a2ab3\n  xx  x  y\n\nabcab\na\nb\nab.12\n'
stdout: <<END
3 <aab> <caab> <ab>|3 Xb cXb Xb|3 X X X|0 aab caab ab|2 Xb cXb ab|2 Xb cXb ab|3 X cX X|0 aab caab ab|1 aab Xaab ab|0 aab caab ab|0 aab caab ab|
3 <hello> <world> <x_y>|0 hello world x_y|0 hello world x_y|1 hello world X_y|0 hello world x_y|0 hello world x_y|0 hello world x_y|0 hello world x_y|0 hello world x_y|0 hello world x_y|0 hello world x_y|
9 <12> <345.6> <cab> <and> <1.2.3> <x> <12.5> <dog> <and>|3 12 345.6 cXb Xnd 1.2.3 x 12.5 dog Xnd|1 12 345.6 X and 1.2.3 x 12.5 dog and|1 12 345.6 cab and 1.2.3 X 12.5 dog and|0 12 345.6 cab and 1.2.3 x 12.5 dog and|0 12 345.6 cab and 1.2.3 x 12.5 dog and|1 12 345.6 cX and 1.2.3 x 12.5 dog and|1 12 X.6 cab and 1.2.3 x 12.5 dog and|1 12 345.6 Xab and 1.2.3 x 12.5 dog and|3 12 X cab and X.3 x X dog and|1 12 <345.6 cab and> 1.2.3 x 12.5 dog and|
2 <xxaxx>  <aaaa>|2 xxXxx  X|0 xxaxx  aaaa|2 XaX  aaaa|1 xxaxx  X|1 xxaxx  Xa|0 xxaxx  aaaa|0 xxaxx  aaaa|0 xxaxx  aaaa|0 xxaxx  aaaa|0 xxaxx  aaaa|
1 <aaa>|1 X|0 aaa|0 aaa|1 X|1 X|0 aaa|0 aaa|0 aaa|0 aaa|0 aaa|
1 <bbabab_aab>|3 bbXbXb_Xb|2 X_X|0 bbabab_aab|1 bbabab_Xb|1 bbabab_Xb|5 XXXX_X|0 bbabab_aab|0 bbabab_aab|0 bbabab_aab|0 bbabab_aab|
7 <A-abCx> <ABC> <a.d> <ad> <a> <and> <a>|6 A-XbCx ABC X.d Xd X Xnd X|1 A-XCx ABC a.d ad a and a|1 A-abCX ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|1 A-XCx ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|
1 <01a2ab3>|2 01X2Xb3|1 01a2X3|0 01a2ab3|0 01a2ab3|0 01a2ab3|1 01a2X3|0 01a2ab3|0 01a2ab3|0 01a2ab3|0 01a2ab3|
3   <xx>  <x>  <y>|0   xx  x  y|0   xx  x  y|2   X  X  y|0   xx  x  y|0   xx  x  y|0   xx  x  y|0   xx  x  y|0   xx  x  y|0   xx  x  y|0   xx  x  y|
0 |0 |0 |0 |0 |0 |0 |0 |0 |0 |0 |
1 <abcab>|2 XbcXb|1 X|0 abcab|0 abcab|0 abcab|2 XcX|0 abcab|1 abXab|0 abcab|0 abcab|
1 <a>|1 X|0 a|0 a|0 a|0 a|0 a|0 a|0 a|0 a|0 a|
1 <b>|0 b|1 X|0 b|0 b|0 b|1 X|0 b|0 b|0 b|0 b|
1 <ab.12>|1 Xb.12|1 X.12|0 ab.12|0 ab.12|0 ab.12|1 X.12|0 ab.12|0 ab.12|0 ab.12|0 ab.12|
END

=== empty matches, anchors and word boundaries while gsub goes along the text
args: yawk '{ s = $0; n = gsub(/x*/, "-", s); printf "%s %s|", n, s; s = $0; n = gsub(/[^a]*/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/a*$/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/^a*/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/^[a-c]/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/[^a]/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/\<[a-z]/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/[a-z]\>/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/\B[a-z]/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/\ba/, "X", s); printf "%s %s|", n, s; s = $0; n = gsub(/\`a/, "", s); printf "%s %s|", n, s; s = $0; n = gsub(/a\'"'"'/, "X", s); printf "%s %s|", n, s; print "" }' data
file data: 'aab caab ab\nhello world x_y\n12 345.6 cab and 1.2.3 x 12.5 dog and\nxxaxx  aaaa\naaa\nbbabab_aab\nA-abCx ABC a.d ad a and a\n01a2ab3\n  xx  x  y\n\nabcab\na\nb\nab.12\n'
stdout: <<END
12 -a-a-b- -c-a-a-b- -a-b-|6 XaXaXaXaXaX|1 aab caab abX|1 Xb caab ab|1 Xab caab ab|6 aaXXXaaXXaX|3 Xab Xaab Xb|3 aaX caaX aX|6 aXX cXXX aX|0 aab caab ab|2 b caab ab|0 aab caab ab|
15 -h-e-l-l-o- -w-o-r-l-d- -_-y-|1 X|1 hello world x_yX|1 Xhello world x_y|0 hello world x_y|15 XXXXXXXXXXXXXXX|4 Xello Xorld X_X|4 hellX worlX X_X|8 hXXXX wXXXX x_y|0 hello world x_y|0 hello world x_y|0 hello world x_y|
37 -1-2- -3-4-5-.-6- -c-a-b- -a-n-d- -1-.-2-.-3- - -1-2-.-5- -d-o-g- -a-n-d-|4 XaXaXaX|1 12 345.6 cab and 1.2.3 x 12.5 dog andX|1 X12 345.6 cab and 1.2.3 x 12.5 dog and|0 12 345.6 cab and 1.2.3 x 12.5 dog and|34 XXXXXXXXXXaXXaXXXXXXXXXXXXXXXXXXXXaXX|5 12 345.6 Xab Xnd 1.2.3 X 12.5 Xog Xnd|5 12 345.6 caX anX 1.2.3 X 12.5 doX anX|8 12 345.6 cXX aXX 1.2.3 x 12.5 dXX aXX|0 12 345.6 cab and 1.2.3 x 12.5 dog and|0 12 345.6 cab and 1.2.3 x 12.5 dog and|0 12 345.6 cab and 1.2.3 x 12.5 dog and|
8 -a- - -a-a-a-a-|6 XaXaXaXaXaX|1 xxaxx  X|1 Xxxaxx  aaaa|0 xxaxx  aaaa|6 XXaXXXXaaaa|2 Xxaxx  Xaaa|2 xxaxX  aaaX|7 xXXXX  aXXX|0 xxaxx  aaaa|0 xxaxx  aaaa|1 xxaxx  aaaX|
4 -a-a-a-|4 XaXaXaX|1 X|1 X|1 Xaa|0 aaa|1 Xaa|1 aaX|2 aXX|0 aaa|3 |1 aaX|
11 -b-b-a-b-a-b-_-a-a-b-|5 XaXaXaXaX|1 bbabab_aabX|1 Xbbabab_aab|1 Xbabab_aab|6 XXaXaXXaaX|2 Xbabab_Xab|2 bbabaX_aaX|7 bXXXXX_aXX|0 bbabab_aab|0 bbabab_aab|0 bbabab_aab|
25 -A---a-b-C- -A-B-C- -a-.-d- -a-d- -a- -a-n-d- -a-|7 XaXaXaXaXaXaX|1 A-abCx ABC a.d ad a and X|1 XA-abCx ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|19 XXaXXXXXXXXaXXXaXXaXaXXXa|7 A-XbCx ABC X.X Xd X Xnd X|7 A-abCX ABC X.X aX X anX X|5 A-aXCX ABC a.d aX a aXX a|0 A-abCx ABC a.d ad a and a|0 A-abCx ABC a.d ad a and a|1 A-abCx ABC a.d ad a and X|
8 -0-1-a-2-a-b-3-|3 XaXaX|1 01a2ab3X|1 X01a2ab3|0 01a2ab3|5 XXaXaXX|0 01a2ab3|0 01a2ab3|3 01X2XX3|0 01a2ab3|0 01a2ab3|0 01a2ab3|
8 - - - - - - -y-|1 X|1   xx  x  yX|1 X  xx  x  y|0   xx  x  y|10 XXXXXXXXXX|3   Xx  X  X|3   xX  X  X|1   xX  x  y|0   xx  x  y|0   xx  x  y|0   xx  x  y|
1 -|1 X|1 X|1 X|0 |0 |0 |0 |0 |0 |0 |0 |
6 -a-b-c-a-b-|3 XaXaX|1 abcabX|1 Xbcab|1 Xbcab|3 aXXaX|1 Xbcab|1 abcaX|4 aXXXX|0 abcab|1 bcab|0 abcab|
2 -a-|2 XaX|1 X|1 X|1 X|0 a|1 X|1 X|0 a|0 a|1 |1 X|
2 -b-|1 X|1 bX|1 Xb|1 X|1 X|1 X|1 X|0 b|0 b|0 b|0 b|
6 -a-b-.-1-2-|2 XaX|1 ab.12X|1 Xb.12|1 Xb.12|4 aXXXX|1 Xb.12|1 aX.12|1 aX.12|0 ab.12|1 b.12|0 ab.12|
END

=== IGNORECASE folds the items of a row
args: yawk 'BEGIN { IGNORECASE = 1 } { s = $0; n = gsub(/[A-C]+x?/, "<&>", s); printf "%s %s|", n, s; s = $0; n = gsub(/ab+c/, "<&>", s); printf "%s %s|", n, s; print "" }' data
file data: 'aab caab ab\nhello world x_y\n12 345.6 cab and 1.2.3 x 12.5 dog and\nxxaxx  aaaa\naaa\nbbabab_aab\nA-abCx ABC a.d ad a and a\n01a2ab3\n  xx  x  y\n\nabcab\na\nb\nab.12\n'
stdout: <<END
3 <aab> <caab> <ab>|0 aab caab ab|
0 hello world x_y|0 hello world x_y|
3 12 345.6 <cab> <a>nd 1.2.3 x 12.5 dog <a>nd|0 12 345.6 cab and 1.2.3 x 12.5 dog and|
2 xx<ax>x  <aaaa>|0 xxaxx  aaaa|
1 <aaa>|0 aaa|
2 <bbabab>_<aab>|0 bbabab_aab|
8 <A>-<abCx> <ABC> <a>.d <a>d <a> <a>nd <a>|2 A-<abC>x <ABC> a.d ad a and a|
2 01<a>2<ab>3|0 01a2ab3|
0   xx  x  y|0   xx  x  y|
0 |0 |
1 <abcab>|1 <abc>ab|
1 <a>|0 a|
1 <b>|0 b|
1 <ab>.12|0 ab.12|
END

=== match, and a pattern as the condition of a rule, find the same starts and lengths
args: yawk '{ printf "%s %s %s|", match($0, /a.d a/), RSTART, RLENGTH; printf "%s %s|", match($0, /[a-z]+\.?[0-9]*$/), RLENGTH; printf "%s %s %s %s|", match($0, /b+\w/), RLENGTH, match($0, /\W+a/), RLENGTH; printf "%s %s|", match($0, /A.D/), RLENGTH; print "" } /a.d a/ { print "dot" } /^[0-9]+ / { print "num" } /[A-Z]+$/ { print "caps" } /[^ ]$/ { print "last" }' data
file data: 'aab caab ab\nhello world x_y\n12 345.6 cab and 1.2.3 x 12.5 dog and\nxxaxx  aaaa\naaa\nbbabab_aab\nA-abCx ABC a.d ad a and a\n01a2ab3\n  xx  x  y\n\nabcab\na\nb\nab.12\n'
stdout: <<END
0 0 -1|10 2|0 -1 9 2|0 -1|
last
0 0 -1|15 1|0 -1 0 -1|0 -1|
last
0 0 -1|35 3|0 -1 13 2|0 -1|
num
last
0 0 -1|8 4|0 -1 6 3|0 -1|
last
0 0 -1|1 3|0 -1 0 -1|0 -1|
last
0 0 -1|8 3|1 3 7 2|0 -1|
last
12 12 5|25 1|4 2 2 2|0 -1|
dot
last
0 0 -1|5 3|6 2 0 -1|0 -1|
last
0 0 -1|10 1|0 -1 0 -1|0 -1|
last
0 0 -1|0 -1|0 -1 0 -1|0 -1|
0 0 -1|1 5|2 2 0 -1|0 -1|
last
0 0 -1|1 1|0 -1 0 -1|0 -1|
last
0 0 -1|1 1|0 -1 0 -1|0 -1|
last
0 0 -1|1 5|0 -1 0 -1|0 -1|
last
END

=== a row of items as FS and as the separator of split
args: yawk 'BEGIN { FS = "[0-9]+" } { printf "%d", NF; for (i = 1; i <= NF; i++) printf "[%s]", $i; n = split($0, p, /a*/); printf " %d", n; for (i = 1; i <= n; i++) printf "[%s]", p[i]; n = split($0, p, / *x? */); printf " %d", n; for (i = 1; i <= n; i++) printf "[%s]", p[i]; n = split($0, p, /[^a-c]+/); printf " %d [%s] [%s]\n", n, p[1], p[n] }' data
file data: 'aab caab ab\nhello world x_y\n12 345.6 cab and 1.2.3 x 12.5 dog and\nxxaxx  aaaa\naaa\nbbabab_aab\nA-abCx ABC a.d ad a and a\n01a2ab3\n  xx  x  y\n\nabcab\na\nb\nab.12\n'
stdout: <<END
1[aab caab ab] 7[][b][ ][c][b][ ][b] 9[a][a][b][c][a][a][b][a][b] 3 [aab] [ab]
1[hello world x_y] 15[h][e][l][l][o][ ][w][o][r][l][d][ ][x][_][y] 12[h][e][l][l][o][w][o][r][l][d][_][y] 2 [] []
9[][ ][.][ cab and ][.][.][ x ][.][ dog and] 34[1][2][ ][3][4][5][.][6][ ][c][b][ ][n][d][ ][1][.][2][.][3][ ][x][ ][1][2][.][5][ ][d][o][g][ ][n][d] 28[1][2][3][4][5][.][6][c][a][b][a][n][d][1][.][2][.][3][1][2][.][5][d][o][g][a][n][d] 5 [] []
1[xxaxx  aaaa] 7[x][x][x][x][ ][ ][] 8[][][a][][a][a][a][a] 3 [] [aaaa]
1[aaa] 2[][] 3[a][a][a] 1 [aaa] [aaa]
1[bbabab_aab] 6[b][b][b][b][_][b] 10[b][b][a][b][a][b][_][a][a][b] 2 [bbabab] [aab]
1[A-abCx ABC a.d ad a and a] 20[A][-][b][C][x][ ][A][B][C][ ][.][d][ ][d][ ][ ][n][d][ ][] 18[A][-][a][b][C][A][B][C][a][.][d][a][d][a][a][n][d][a] 7 [] [a]
4[][a][ab][] 5[0][1][2][b][3] 7[0][1][a][2][a][b][3] 4 [] []
1[  xx  x  y] 10[ ][ ][x][x][ ][ ][x][ ][ ][y] 4[][][][y] 2 [] []
1[] 1[] 1[] 1 [] []
1[abcab] 4[][b][c][b] 5[a][b][c][a][b] 1 [abcab] [abcab]
1[a] 2[][] 1[a] 1 [a] [a]
1[b] 1[b] 1[b] 1 [b] [b]
2[ab.][] 5[][b][.][1][2] 5[a][b][.][1][2] 2 [ab] []
END

=== texts of several lines: "^" and "$" at each newline, "." stops at one and a negated bracket does not; the start of the text; NUL bytes
args: yawk 'BEGIN { s = "a\nb ab\nab"; print gsub(/^[ab]/, "X", s) "|" s; s = "ab\nab\n"; print gsub(/b$/, "X", s) "|" s; s = "a\nb"; print gsub(/a.b/, "X", s), gsub(/a[^x]b/, "Y", s) "|" s; s = "xab\nab"; print gsub(/^a*b/, "<&>", s) "|" s; s = "aaa"; print gsub(/^a/, "", s) "|" s; s = "aaa"; print gsub(/\`a/, "b", s) "|" s; s = "abc abc"; print gsub(/\<./, "", s) "|" s; s = "abcabc"; print gsub(/c?/, "-", s) "|" s; s = "1 12 123 1234"; print gsub(/[0-9]{2,3}/, "<&>", s) "|" s; s = "aaaaaaa"; print gsub(/a{2,3}a?/, "<&>", s) "|" s; s = "12345678901234567890xy"; print gsub(/[0-9]+[0-9]+y/, "<&>", s) "|" s; s = "foo.bar"; print gsub("o*\\.", "<&>", s) "|" s; s = "x"; print gsub(/x*$/, "<&>", s) "|" s; s = "a\0b\0"; print gsub(/[^a]+/, "X", s), length(s) }'
stdout: <<END
3|X
X ab
Xb
2|aX
aX

0 1|Y
1|xab
<ab>
3|
1|baa
6| 
5|-a-b-a-b-
3|1 <12> <123> <123>4
2|<aaaa><aaa>
0|12345678901234567890xy
1|f<oo.>bar
1|<x>
1 2
END

=== UTF-8 words: the items take bytes, a word of several-byte characters is one match
sh: printf 'caf\303\251 \316\261\316\262  \360\237\230\200\n' | LC_ALL=C.UTF-8 "$YAWK" '{ s = $0; n = gsub(/[^ ]+/, "x", s); print n, s, match($0, /[^ ]+$/), RSTART, RLENGTH }'
stdout: <<END
3 x x  x 13 13 4
END
