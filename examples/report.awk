# A report through sort: total and mean of the second column per first column,
# largest total first, with a header and a grand total.
#     yawk -f report.awk data
# The rows are written to one "sort" command, which runs when it is closed, so
# the header comes first and the grand total after the sorted rows.
{ total[$1] += $2; count[$1]++; all += $2 }
END {
    printf "%-12s %10s %8s\n", "key", "total", "mean"
    for (k in total)
        printf "%-12s %10.2f %8.2f\n", k, total[k], total[k] / count[k] | "sort -k2,2nr"
    close("sort -k2,2nr")
    printf "%-12s %10.2f\n", "all", all
}
