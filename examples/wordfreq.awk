# The most frequent words of a text, most frequent first:
#     yawk -f wordfreq.awk text | sort -rn | head
# Words are runs of letters and digits, counted without regard to case.
{
    $0 = tolower($0)
    gsub(/[^a-z0-9]+/, " ")
    for (i = 1; i <= NF; i++) n[$i]++
}
END { for (w in n) print n[w], w }
