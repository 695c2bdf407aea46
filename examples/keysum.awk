# Per-key sums: every input line is "key value"; prints one "key total" line
# per key, in no particular order.  Its output is again valid input, so the
# same program also combines partial sums computed on parts of a file.
{ sum[$1] += $2 }
END { for (k in sum) printf "%s %.15g\n", k, sum[k] }
