# Choosing the dialect: --posix, POSIXLY_CORRECT, and the name awk beside them.

=== IGNORECASE folds in the default dialect; under --posix and POSIXLY_CORRECT it is an ordinary, uninitialized name
sh: p='BEGIN { printf "[%s] ", IGNORECASE; IGNORECASE = 1; print ("A" ~ /a/) }'; "$YAWK" "$p"; "$YAWK" --posix "$p"; POSIXLY_CORRECT=1 "$YAWK" "$p"; "$AWK" --posix "$p"
stdout: "[0] 1\n[] 0\n[] 0\n[] 0\n"

=== --posix may stand after the program and its operands, as other options do
sh: printf 'A\n' > in; "$YAWK" 'BEGIN { IGNORECASE = 1 } /a/' in --posix; echo "rc=$?"
stdout: "rc=0\n"

=== under awk, --posix keeps POSIX's \a, \v, toupper and a literal -F t, with \x off
sh: printf 'atb\n' | "$AWK" --posix -F t '{ s = toupper($2) "\x41\a\v"; print s, length(s), $1 }' | od -An -c | tr -s ' '
stdout: " B \\ x 4 1 \\a \\v 7 a \\n\n"

=== under yawk, --posix keeps \x and reads -F t as a literal t
sh: printf 'atb\n' | "$YAWK" --posix -F t '{ print $2 "\x41" }'
stdout: "bA\n"

=== under awk, --posix reads -f files as given, not along AWKPATH
sh: mkdir lib && echo 'BEGIN { print "found" }' > lib/p.awk; AWKPATH=lib "$YAWK" --posix -f p.awk; echo "rc=$?"; AWKPATH=lib "$AWK" --posix -f p.awk 2>/dev/null; echo "rc=$?"
stdout: "found\nrc=0\nrc=1\n"
