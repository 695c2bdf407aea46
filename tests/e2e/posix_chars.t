# --posix in a UTF-8 locale: the string built-ins, printf and empty separators count characters.

=== length, substr, index and match count characters; default dialect and C locale count bytes
sh: p='BEGIN { s = "héllo wörld"; print length(s), substr(s, 2, 4), substr(s, 8), index(s, "wö"), match(s, /ö/), RSTART, RLENGTH }'; LC_ALL=C.UTF-8 "$YAWK" --posix "$p"; LC_ALL=C.UTF-8 "$YAWK" "$p"; LC_ALL=C.UTF-8 "$AWK" "$p"; "$YAWK" --posix "$p"
stdout: <<END
11 éllo örld 7 8 8 1
13 éll wörld 8 9 9 2
13 éll wörld 8 9 9 2
13 éll wörld 8 9 9 2
END

=== the locale is LC_ALL, else LC_CTYPE, else LANG, the first one set and not empty
sh: p='BEGIN { printf "%d ", length("€") }'; for e in "LC_ALL=en_US.UTF-8" "LC_ALL=de_DE.utf8@euro" "LC_ALL= LC_CTYPE=C.UTF-8" "LANG=C.UTF-8" "LC_ALL=C LANG=C.UTF-8" "LC_CTYPE=POSIX LANG=C.UTF-8" "LANG=C.UTF-16" "LANG=en_US"; do env -u LC_ALL $e "$YAWK" --posix "$p"; done; echo
stdout: "1 1 1 1 3 3 3 3 \n"

=== a byte outside a valid sequence is one character and passes through; combining marks count on their own
sh: printf 'a\377b\303\n\303\251\n\345\201\n\355\240\200\ne\314\201\n' | LC_ALL=C.UTF-8 "$YAWK" --posix '{ printf "%d %s|", length($0), substr($0, 2, 1) } END { print "" }' | od -An -c -w200 | tr -s ' '
stdout: <<END
 4 377 | 1 | 2 201 | 3 240 | 2 314 201 | \n
END

=== split with "", and an empty FS, give one element per character
sh: printf 'aé€😀\n' | LC_ALL=C.UTF-8 "$YAWK" --posix 'BEGIN { FS = "" } { n = split($0, a, ""); print NF, n, $2 a[3], $4 }'
stdout: 4 4 é€ 😀

=== printf: %c of a number is that code point; %c of a string its first character; widths and precisions count characters
sh: LC_ALL=C.UTF-8 "$YAWK" --posix 'BEGIN { printf "[%c][%c][%c][%-3c][%.2c][%5s][%-4.2s]\n", 8364, 233, 65, "é€", "é€", "é€", "€uro" }'
stdout: [€][é][A][é  ][é€][   é€][€u  ]

=== toupper and tolower change ASCII letters only
sh: LC_ALL=C.UTF-8 "$YAWK" --posix 'BEGIN { print toupper("éaß"), tolower("ÉA") }'
stdout: éAß Éa

=== . and a negated bracket match one character, a multibyte literal repeats whole; matches report characters
sh: LC_ALL=C.UTF-8 "$YAWK" --posix 'BEGIN { s = "aéb€c"; print match(s, /a.b/), RLENGTH, match(s, /b.c/), RSTART, RLENGTH; print match("xééé", /é+$/), RSTART, RLENGTH, match(s, /[^ab]/), RLENGTH; print match("é", /^..$/), match("é", /^.$/), match("\303\251\251", /^..$/); n = gsub(/./, "<&>", s); print n, s; print split("a€b€c", p, /[^a-c]/), p[3] }'
stdout: <<END
1 3 3 3 3
2 2 3 2 1
0 1 1
5 <a><é><b><€><c>
3 c
END

=== beside it, in the C locale the same matches count bytes
sh: LC_ALL=C "$YAWK" --posix 'BEGIN { s = "aéb€c"; print match(s, /a.b/), RLENGTH, match("é", /^..$/) }'
stdout: 0 -1 1

=== brackets with characters beyond ASCII: lists, ranges (written or as escapes) and classes match one character; the default dialect matches bytes
sh: p='BEGIN { s = "xàéüÿa€😀"; t = s; u = s; print match(s, /[à-ü]+/), RSTART, RLENGTH, gsub(/[éa]/, "<&>", t), gsub(/[€-😀]/, "<&>", u), match(s, /[\303\251-\303\274]+/), RLENGTH, gsub(/[[:alpha:]é]/, "", s), length(s) }'; LC_ALL=C.UTF-8 "$YAWK" --posix "$p"; LC_ALL=C.UTF-8 "$YAWK" "$p"; LC_ALL=C.UTF-8 "$YAWK" --posix 'BEGIN { s = t = u = "xàéüÿa€😀"; gsub(/[éa]/, "<&>", t); gsub(/[€-😀]/, "<&>", u); gsub(/[[:alpha:]é]/, "<&>", s); print t, u, s }'
stdout: <<END
2 2 3 2 2 3 2 3 5
2 2 8 6 13 2 1 7 10
xà<é>üÿ<a>€😀 xàéüÿa<€><😀> <x>à<é>üÿ<a>€😀
END

=== negated brackets beyond ASCII match any other character, invalid bytes included, never a piece of one
sh: printf 'a\377é\303(ü\200zé\n' | LC_ALL=C.UTF-8 "$YAWK" --posix '{ s = $0; t = $0; print gsub(/[^é]/, "<&>", s), gsub(/[^à-ü]/, "<&>", t), ("é" ~ /[^é]/), match("xé", /[^é]$/), match("€", /../), match("é€", /[^[:digit:]é]/), RLENGTH; print s; print t }' | od -An -c -w200 | tr -s ' '
stdout: <<END
 7 6 0 0 0 2 1 \n < a > < 377 > 303 251 < 303 > < ( > < 303 274 > < 200 > < z > 303 251 \n < a > < 377 > 303 251 < 303 > < ( > 303 274 < 200 > < z > 303 251 \n
END

=== the first byte of a sequence cut short is one character for . and brackets; an explicit continuation byte matches only one on its own
sh: printf 'a\303b\302\251\251x\342\202\n' | LC_ALL=C.UTF-8 "$YAWK" --posix '{ print match($0, /a.b/), RLENGTH, match($0, /\251/), match($0, /[\200-\277]+/), RLENGTH, match($0, /x..$/), RLENGTH, match($0, /\342/), length($0); s = $0; print gsub(/[^ab]/, "<&>", s); print s }' | od -An -c -w300 | tr -s ' '
stdout: <<END
 1 3 5 5 1 6 3 7 8 \n 6 \n a < 303 > b < 302 251 > < 251 > < x > < 342 > < 202 > \n
END

=== a run of a negated bracket of ASCII members takes whole characters, invalid bytes each one: gsub, match and one character of it
sh: printf 'a\377b c\303\251 \303 x\n\342\202\254\342\202 q\n \n' | LC_ALL=C.UTF-8 "$YAWK" --posix '{ s = $0; n = gsub(/[^ ]+/, "<&>", s); t = $0; k = gsub(/[^ ]/, "#", t); m = match($0, /[^ a]+/); printf "%d %d %s %d %d %d|", n, k, t, m, RSTART, RLENGTH; print s }' | od -An -c -w200 | tr -s ' '
stdout: <<END
 4 7 # # # # # # # 2 2 2 | < a 377 b > < c 303 251 > < 303 > < x > \n 2 4 # # # # 1 1 3 | < 342 202 254 342 202 > < q > \n 0 0 0 0 - 1 | \n
END
