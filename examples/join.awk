# Join two files on their first field, like a small database join:
#     yawk -f join.awk names orders
# While NR == FNR the first file (names: "id name") is read into memory; every
# line of the second file (orders: "id ...") whose id is known is printed with
# the name added.  Lines of unknown ids go to standard error.
NR == FNR { name[$1] = $2; next }
$1 in name { print $0, name[$1]; next }
{ print "unknown id: " $0 > "/dev/stderr" }
