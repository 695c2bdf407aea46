# --posix: regular expressions are POSIX EREs.  Each title states the rule shown.

=== leftmost-longest: of the matches at the leftmost start, match() takes the longest
args: yawk --posix 'BEGIN { print match("abcd", /(a|ab)(c|bcd)/), RSTART, RLENGTH; print match("xyab", /a|ab/), RLENGTH }'
stdout: "1 1 4\n3 2\n"

=== beside it, the default dialect takes the first alternative that matches
args: yawk 'BEGIN { print match("xyab", /a|ab/), RLENGTH }'
stdout: "3 1\n"

=== leftmost-longest holds for sub, gsub, split and field splitting
sh: echo 'x-y--z' | "$YAWK" --posix '{ s = "abab"; sub(/a|ab/, "<&>", s); t = "aab"; gsub(/a|aa/, "-", t); n = split("1ab2abb3", p, "ab|abb"); print s, t, n, p[3]; print NF, $2 }' FS='-|--'
stdout: "<ab>ab -b 3 3\n3 y\n"

=== . and a negated bracket match a newline
args: yawk --posix 'BEGIN { print match("x\ny", /x.y/), match("x\ny", /x[^a]y/) }'
stdout: "1 1\n"

=== beside it, the default dialect's . stops at a newline
args: yawk 'BEGIN { print match("x\ny", /x.y/) }'
stdout: "0\n"

=== ^ and $ anchor only at the ends of the string, not at embedded newlines
args: yawk --posix 'BEGIN { print match("a\nb", /^b/), match("a\nb", /a$/), match("a\nb", /^a/), match("a\nb", /b$/) }'
stdout: "0 0 1 3\n"

=== bracket expressions: ranges, classes, ] first is literal, backslash escapes stand for their character
args: yawk --posix 'BEGIN { print ("]" ~ /[]a]/), ("x" ~ /[^]]/), ("]" ~ /[^]]/), ("5" ~ /[[:digit:]]/), ("\t" ~ /[[:blank:]]/), ("-" ~ /[a\-z]/), ("\\" ~ /[\\]/), ("b" ~ /[a-c]/) }'
stdout: "1 1 0 1 1 1 1 1\n"

=== one-character collating symbols and equivalence classes of the C locale are that character
args: yawk --posix 'BEGIN { print ("a" ~ /[[.a.]]/), ("a" ~ /[[=a=]]/), ("b" ~ /[[.a.]-c]/), ("x" ~ /[[=a=]]/), ("." ~ /[[...]]/) }'
stdout: "1 1 1 0 1\n"

=== intervals {n}, {n,} and {n,m}; a brace that starts no interval is literal
args: yawk --posix 'BEGIN { print match("aaaa", /a{2}/), RLENGTH; print match("aaaa", /a{2,}/), RLENGTH; print match("aaaa", /a{1,3}/), RLENGTH; print ("a{" ~ /a{/), ("{x" ~ /{x/), ("ab" ~ /a{1}b/) }'
stdout: "1 2\n1 4\n1 3\n1 1 1\n"

=== a dynamic regex string's escapes mean what they mean in a literal: "\\." is a dot, "\\141" is a
args: yawk --posix 'BEGIN { print ("x.y" ~ "x\\.y"), ("xzy" ~ "x\\.y"), ("a" ~ "\\141"), ("a\tb" ~ "a\\tb"), ("a/b" ~ "a\\/b") }'
stdout: "1 0 1 1 1\n"

=== a backslash and digit is an octal escape, never a back-reference
args: yawk --posix 'BEGIN { print ("\1" ~ /\1/), ("abb" ~ /(a)(b)\2/), ("ab\2" ~ /(a)(b)\2/) }'
stdout: "1 0 1\n"

=== a repetition with nothing before it is literal; stacked repetitions nest
args: yawk --posix 'BEGIN { print ("+" ~ /^+$/), ("*a" ~ /^*a/), match("aaa", /a**/), RLENGTH, match("ab", /(a|b)+?/), RLENGTH }'
stdout: "1 1 1 3 1 2\n"

=== a ")" that closes no group is an ordinary character
args: yawk --posix 'BEGIN { print match("a)b", /a)/), RLENGTH }'
stdout: "1 2\n"

=== gsub: an empty match is replaced, except right after a previous match
args: yawk --posix 'BEGIN { s = "abc"; print gsub(/b*/, "-", s), s; t = "aaa"; print gsub(/x*/, "-", t), t }'
stdout: "3 -a-c-\n4 -a-a-a-\n"

=== gsub's ^ matches only at the start of the whole string
args: yawk --posix 'BEGIN { s = "aaa"; print gsub(/^a/, "X", s), s }'
stdout: "1 Xaa\n"

=== & is the matched text, \\& a literal ampersand
args: yawk --posix 'BEGIN { s = "hello"; gsub(/l+/, "[&|\\&]", s); print s }'
stdout: "he[ll|&]o\n"

=== a regex field separator that matches the empty string splits only at non-empty matches
sh: echo 'a  b c' | "$YAWK" --posix -F ' *' '{ print NF, $2, $3 }'; echo abc | "$YAWK" --posix -F 'x*' '{ print NF }'; echo abc | "$YAWK" -F 'x*' '{ print NF }'
stdout: "3 b c\n1\n3\n"

=== a regex with an unclosed group or bracket is an error in yawk's own form
sh: "$YAWK" --posix 'BEGIN { print match("a", "(") }'; echo "rc=$?"; "$YAWK" --posix 'BEGIN { print match("a", "[a") }'; echo "rc=$?"; "$YAWK" --posix 'BEGIN { print match("a", "[[:nope:]]") }'; echo "rc=$?"
stdout: "rc=1\nrc=1\nrc=1\n"
stderr~: \S*yawk: fatal error: Unmatched \\\(: /\(/\n\n source line number 1\n\S*yawk: fatal error: Premature end of regular expression: /\[a/\n\n source line number 1\n\S*yawk: fatal error: Invalid regular expression: /\[\[:nope:\]\]/\n\n source line number 1\n

=== a field separator regex that does not compile is reported as in the default dialect
sh: echo a | "$YAWK" --posix -F '(x' '{ print $1 }'; echo "rc=$?"
stdout: "rc=1\n"
stderr~: \S*yawk: fatal error: illegal regular expression for FS: `\(x'\n.*

=== a regex matches bytes, NUL included, and a long alternation stays linear
args: yawk --posix 'BEGIN { s = sprintf("a%cb", 0); print (s ~ /a.b/), length(s); x = ""; for (i = 0; i < 30; i++) x = x "a"; print (x "b" ~ /^(a|aa)*c/) }'
stdout: "1 3\n0\n"

=== a plain literal, one bracket with +, and a literal every match needs give the same matches as the full search
args: yawk --posix 'BEGIN { print match("xxabcab", /abc/), RLENGTH, match("a1b22c", /[0-9]+/), RLENGTH, match("b", /[^a]/), RLENGTH; s = "a1b22c333"; print split(s, p, /[0-9]+/), p[3]; print match("xxfoo123bar", /o12[0-9]b/), match("foo12xbar", /o12[0-9]b/) }'
stdout: "3 3 2 1 1 1\n4 c\n5 0\n"

=== a needed literal whose first-tried byte is common in the text is still found
args: yawk --posix 'BEGIN { s = ""; for (i = 0; i < 100; i++) s = s "z"; s = s "qz"; print match(s, /(a|z)+qz/), RLENGTH, match(s, /q[z]z/) }'
stdout: "1 102 0\n"

=== a program of regex patterns only: every record counts in NR, and END sees the last record read
sh: printf 'a\nfoo1\nb\nc\nfoo2\nd\ne\n' | "$YAWK" --posix '/foo[0-9]/ { print NR, FNR, $0 } /^b$|^x/ { print "b at", NR } END { print NR, $0 }'
stdout: "2 2 foo1\nb at 3\n5 5 foo2\n7 e\n"
