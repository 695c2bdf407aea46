# Start-up: usage, version line, notice, option scanner messages and the
# temporary copy of the program operand.

=== no arguments prints the usage message
args: yawk
status: 11
stderr: <<END
usage: yawk [ -v ] [ -Ffs ] -f progfile [ -- ] file ...
       yawk [ -v ] [ -Ffs ] [ -- ] 'program' file ...
END

=== options without a program print the version line then the usage message
args: yawk -v
status: 11
stderr: <<END
yawk version 0.1.0
usage: yawk [ -v ] [ -Ffs ] -f progfile [ -- ] file ...
       yawk [ -v ] [ -Ffs ] [ -- ] 'program' file ...
END

=== the usage message names the invocation as typed
args: /some/where/awk
status: 11
stderr: <<END
usage: /some/where/awk [ -v ] [ -Ffs ] -f progfile [ -- ] file ...
       /some/where/awk [ -v ] [ -Ffs ] [ -- ] 'program' file ...
END

=== a missing option argument is reported and the scan goes on
args: yawk -F
status: 11
stderr: <<END
yawk: no argument for `-F' option
usage: yawk [ -v ] [ -Ffs ] -f progfile [ -- ] file ...
       yawk [ -v ] [ -Ffs ] [ -- ] 'program' file ...
END

=== unknown letters: printable by name, control characters in octal, ':' never an option
sh: "$YAWK" -q "$(printf -- '-\001')" -: --
status: 11
stderr~: <<END
\S*yawk: unrecognized option `-q'
\S*yawk: unrecognized option, character code 01
\S*yawk: unrecognized option `-:'
usage: .*
END

=== -V prints the notice under yawk and is unknown under awk
args: awk -V
status: 11
stderr: <<END
awk: unrecognized option `-V'
usage: awk [ -v ] [ -Ffs ] -f progfile [ -- ] file ...
       awk [ -v ] [ -Ffs ] [ -- ] 'program' file ...
END

=== the notice is the version line without its newline, then the notice text
args: yawk -V
status: 11
stderr~: yawk version 0\.1\.0, an interpreter .*\nusage: yawk .*

=== an empty program operand cannot be written to the temporary file
args: yawk ''
status: 1
stderr~: yawk: fatal error: could not write source program to temp file \(.*\)\n.*
no-file: qx*

=== an unwritable TMP directory stops the run before anything else
args: yawk 'BEGIN { print 1 }'
env: TMP=/nonexistent/dir
status: 1
stderr~: yawk: fatal error: could not save source prog in temp file \(No such file or directory\)\n.*

=== with TMP unset, a program runs from a directory that cannot take the temporary file
sh: cd /proc && env -u TMP TMPDIR="$HOME" "$YAWK" 'BEGIN { print "ran" }' && { ls "$HOME" | grep -c '^qx' || true; }
stdout: "ran\n0\n"
