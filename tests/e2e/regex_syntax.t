# Regular-expression syntax reached from programs: character classes and
# escapes inside brackets, interval expressions, and the braces that stay
# ordinary characters.

=== character classes in brackets, negated and mixed with ranges and characters
file data: "ab  12\tcd-3\nX_y9 !\n"
args: yawk -f prog.awk data
file prog.awk: <<EOF
{
  s = $0; n = gsub(/[[:space:]]+/, " ", s); print n ": " s
  s = $0; gsub(/[^[:alnum:]]/, ".", s); print s
  s = $0; gsub(/[[:digit:]a-b_-]/, "#", s); print s
  s = $0; gsub("[[:upper:][:punct:]]", "P", s); print s
  print match($0, /[[:blank:]][[:digit:]]/), RLENGTH
}
EOF
stdout: <<EOF
2: ab 12 cd-3
ab..12.cd.3
##  ##	cd##
ab  12	cdP3
4 2
1: X_y9 !
X.y9..
X#y# !
PPy9 P
0 -1
EOF

=== the remaining classes, each with a byte in it and one out of it
args: yawk 'BEGIN { print ("\t" ~ /^[[:cntrl:]]$/) ("A" ~ /^[[:cntrl:]]$/), ("~" ~ /^[[:graph:]]$/) (" " ~ /^[[:graph:]]$/), (" " ~ /^[[:print:]]$/) ("\n" ~ /^[[:print:]]$/), ("f" ~ /^[[:xdigit:]]$/) ("g" ~ /^[[:xdigit:]]$/), ("q" ~ /^[[:lower:]]$/) ("Q" ~ /^[[:lower:]]$/), ("Q" ~ /^[[:alpha:]]$/) ("1" ~ /^[[:alpha:]]$/) }'
stdout: "10 10 10 10 10 10\n"

=== a name that is no class, and an unclosed one, are the bytes they always were
args: yawk 'BEGIN { print ("o]" ~ /^[[:foo:]]$/), ("h" ~ /^[[:alpha]$/), ("a" ~ /^[[:foo:]]$/) }'
stdout: "1 1 0\n"

=== backslash escapes inside brackets stand for their character
file prog.awk: <<EOF
BEGIN {
  s = "a]b\tc-d5e\\f"
  t = s; print gsub(/[\t\]]/, "_", t), t
  t = s; print gsub(/[0\-9]/, "_", t), t
  t = s; print gsub(/[\\]/, "_", t), t
  t = s; print gsub("[\\\\]", "_", t), t
  t = "a/b"; print gsub(/[\/x]/, "_", t), t
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
2 a_b_c-d5e\f
1 a]b	c_d5e\f
1 a]b	c-d5e_f
1 a]b	c-d5e_f
1 a_b
EOF

=== interval expressions after characters, sets, groups and escapes
file data: <<EOF
call 555-1234 or 12-34
aaaa ab abab
x.... y
EOF
args: yawk -f prog.awk data
file prog.awk: <<EOF
NR == 1 { print match($0, /[0-9]{3}-[0-9]{4}/), RLENGTH; print match($0, /[0-9]{2,3}-[0-9]{2}( |$)/), RLENGTH }
NR == 2 { s = $0; print gsub(/a{2}/, "X", s), s; s = $0; print gsub(/(ab){2,}/, "<&>", s), s; s = $1; print gsub(/a{1,3}/, "-", s), s }
NR == 3 { print match($0, /\.{2,3}/), RLENGTH; print ($1 ~ /^x\.{4}$/), ($1 ~ /^x\.{5}$/), ($1 ~ /^x\.{0,}$/) }
EOF
stdout: <<EOF
6 8
18 5
2 XX ab abab
1 aaaa ab <abab>
2 --
2 3
1 0 1
EOF

=== an interval repeats the group as a whole; the group's copies keep its number
args: yawk 'BEGIN { print match("xabab", "(a|b){2}\\1"), RLENGTH, match("abb", "(a|b){2}\\1"); print match("aabb", "(a){2}(b)\\2"), RLENGTH }'
stdout: "2 4 0\n1 4\n"

=== IGNORECASE folds every copy of an interval, and back-references to it
args: yawk 'BEGIN { IGNORECASE = 1; print ("xAaA" ~ /a{3}/), ("AaAa" ~ "^(a){2}\\1$"), ("aAa" ~ "^(a){2}\\1$"), ("Ab9" ~ /^[[:lower:]]{2}[[:digit:]]$/); IGNORECASE = 0; print ("xAaA" ~ /a{3}/), ("ab9" ~ /^[[:upper:]]{2}/) }'
stdout: "1 1 0 1\n0 0\n"

=== a brace that begins no valid interval is an ordinary character
file prog.awk: <<EOF
BEGIN {
  s = "a{ x{2,1} {2} a{,2} b{256} {} q{1"
  print (s ~ /a{/), (s ~ "x{2,1}"), (s ~ /^a{ x/), (s ~ "{2}"), (s ~ /a{,2}/), (s ~ /b{256}/), (s ~ "{}"), (s ~ /q{1$/)
  t = s; print gsub("{", "(", t), t
  n = split("1{2{3", parts, "{"); print n, parts[3]
  print ("aa" ~ /a\{2}/), ("a{2}" ~ /a\{2}/), ("a{2}" ~ "a\\{2}")
}
EOF
args: yawk -f prog.awk
stdout: <<EOF
1 1 1 1 1 1 1 1
7 a( x(2,1} (2} a(,2} b(256} (} q(1
3 3
0 1 1
EOF

=== invoked as awk, classes and intervals work as well
args: awk 'BEGIN { print ("ab12" ~ /^[[:alpha:]]{2}[[:digit:]]{1,2}$/), ("a{2}" ~ /a{2}/) }'
stdout: "1 0\n"

=== field separators and split take classes and intervals too
stdin: "a,;b;c,,d\n"
args: yawk 'BEGIN { FS = "[,;]{1,2}" } { print NF, $2, $3, $4; n = split("x1y22z333w", p, "[[:digit:]]{2,}"); print n, p[1], p[2], p[3] }'
stdout: "4 b c d\n3 x1y z w\n"
