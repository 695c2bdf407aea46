# Searches that --posix answers without the regex library, from the pattern's
# shape: each must give the library's answer.

=== a fixed run of one-byte sets: the leftmost fit around the literal, past an occurrence too early and one whose sets do not fit; "." takes a newline
args: yawk --posix 'BEGIN { RS = ";" } { print NR, match($0, /a.d a/), RSTART, RLENGTH, match($0, /b.c/), RLENGTH, match($0, /.b/); s = $0; print gsub(/a.d/, "<&>", s), s }' data
file data: "xd a ad a a\nd aq;d;zzab\ncd"
stdout: <<END
1 11 11 5 0 -1 0
1 xd a ad a <a
d> aq
2 0 0 -1 0 -1 0
0 d
3 0 0 -1 4 3 3
0 zzab
cd
END

=== the same in UTF-8 mode: "." is one character of any size there, an invalid byte is one too, and a bracket of ASCII members takes the shortcut in any text
sh: printf 'ab\303\251d cd\nab\377dz abxd\n' | LC_ALL=C.UTF-8 "$YAWK" --posix '{ print match($0, /b.d/), RSTART, RLENGTH, match($0, /b[a-z]d/), RSTART }'
stdout: <<END
2 2 3 0 0
2 2 3 8 8
END
