#!/bin/sh
# Whole-process comparison of two yawk builds over the workloads listed in
# bench/workloads.tsv: runs OLD and NEW alternately, checks that they print
# the same text, and prints per workload the median wall time ratio OLD/NEW
# (above 1: NEW is faster) and the peak memory of each.
#   usage: bench/compare.sh [--instructions[=LINES]] OLD NEW [runs] [name-filter-regex]
# e.g. bench/compare.sh old/yawk build/release/yawk 5 'sum-loop|fib'
# With --instructions each build runs each workload once under valgrind's
# cachegrind instead, the workloads side by side, and the ratio is of the
# instructions executed: exact from run to run and unmoved by other load on
# the machine.  The inputs are then cut to their first LINES lines (200000).
set -eu
[ $# -ge 2 ] || { echo "usage: bench/compare.sh [--instructions[=LINES]] OLD NEW [runs] [filter]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
exec python3 - "$here/workloads.tsv" "$@" <<'PY'
import concurrent.futures, hashlib, os, random, re, shlex, statistics, subprocess, sys, tempfile, time

argv = sys.argv[1:]
table = argv.pop(0)
count_lines = None  # with --instructions: the lines of input kept
if argv and argv[0].startswith("--instructions"):
    mode = argv.pop(0)
    count_lines = int(mode.split("=", 1)[1]) if "=" in mode else 200000
    if subprocess.run(["sh", "-c", "command -v valgrind"], stdout=subprocess.DEVNULL).returncode != 0:
        sys.exit("--instructions needs valgrind (apt-get install valgrind)")
if len(argv) < 2:
    sys.exit("usage: bench/compare.sh [--instructions[=LINES]] OLD NEW [runs] [filter]")
old, new = argv[0], argv[1]
runs = int(argv[2]) if len(argv) > 2 else 5
pick = argv[3] if len(argv) > 3 else ""
for b in (old, new):
    if not os.access(b, os.X_OK):
        sys.exit("no yawk binary at %s" % b)

work = tempfile.mkdtemp(prefix="yawk-bench-")
# the vocabulary of the generated inputs (the name must not be reused below)
WORDS = ["alpha", "banana", "cab", "data", "eagle", "fjord", "gamma", "habitat", "ideal", "jar"]

def make(kind):
    path = os.path.join(work, kind)
    if os.path.exists(path):
        return path
    rng = random.Random(11)
    with open(path, "w", encoding="utf-8") as out:
        if kind == "lines":
            for i in range(1000000):
                out.write("%s %d %s %.2f %s %d %s %s\n" % (
                    rng.choice(WORDS), rng.randrange(100000), rng.choice(WORDS),
                    rng.random() * 1000, rng.choice(WORDS), i, rng.choice(WORDS),
                    rng.choice(WORDS)))
        elif kind == "text":
            for i in range(1000000):
                w = rng.choice(WORDS)
                out.write("%s %d %.3f %s and a line of text about %s\n" % (
                    w, rng.randrange(100000), rng.random() * 1000, rng.choice(WORDS), w))
        elif kind == "longline":
            alphabet = "abcdxyz0123456789 "
            out.write("".join(rng.choice(alphabet) for _ in range(10 * 1024 * 1024)))
            out.write("\n")
        elif kind == "csv":
            # the fields of "lines", comma-separated, none quoted
            for i in range(1000000):
                out.write("%s,%d,%s,%.2f,%s,%d,%s,%s\n" % (
                    rng.choice(WORDS), rng.randrange(100000), rng.choice(WORDS),
                    rng.random() * 1000, rng.choice(WORDS), i, rng.choice(WORDS),
                    rng.choice(WORDS)))
        elif kind == "csvquoted":
            # every other line with a quoted field holding a comma and a doubled quote
            for i in range(1000000):
                third = '"%s, ""%s"""' % (rng.choice(WORDS), rng.choice(WORDS)) if i % 2 else rng.choice(WORDS)
                out.write("%s,%d,%s,%.2f,%s,%d,%s,%s\n" % (
                    rng.choice(WORDS), rng.randrange(100000), third,
                    rng.random() * 1000, rng.choice(WORDS), i, rng.choice(WORDS),
                    rng.choice(WORDS)))
        elif kind == "utf8":
            # words of ASCII, Latin, Greek, CJK and emoji text, a combining mark now and then
            vocab = ["alpha", "caf\u00e9", "na\u00efve", "\u03b1\u03b2\u03b3", "\u65e5\u672c\u8a9e",
                     "\U0001f600", "e\u0301t\u00e9", "stra\u00dfe", "\u0436\u0443\u043a", "data"]
            for i in range(1000000):
                out.write(" ".join(rng.choice(vocab) for _ in range(8)) + "\n")
        elif kind == "keys":
            for i in range(1000000):
                out.write("k%07d %d\n" % (i, i))
        else:
            sys.exit("unknown input kind %s" % kind)
    return path

def run(binary, args, data):
    cmd = [binary] + args + ([data] if data else [])
    t = time.perf_counter()
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    # only a digest of the output is kept: a big output held here would count
    # in the peak memory of every process forked afterwards
    return time.perf_counter() - t, hashlib.sha256(p.stdout).digest(), p.returncode

def run_rss(binary, args, data):
    # Peak resident set of one run.  A child keeps the peak of the process it
    # was forked from (this script, some 10 MB and more), so the run is started
    # by GNU time, a small process, when the machine has it.
    cmd = [binary] + args + ([data] if data else [])
    if os.access("/usr/bin/time", os.X_OK):
        out = os.path.join(work, "rss")
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out] + cmd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            return int(f.read().split()[-1])
    pid = os.fork()
    if pid == 0:
        fd = os.open(os.devnull, os.O_WRONLY)
        os.dup2(fd, 1); os.dup2(fd, 2)
        os.execv(binary, cmd)
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_maxrss  # KiB, with this script's own size as a floor

def cut(path):
    # the first count_lines lines of an input
    short = path + ".cut"
    if not os.path.exists(short):
        with open(path, "rb") as f, open(short, "wb") as out:
            for i, line in enumerate(f):
                if i == count_lines:
                    break
                out.write(line)
    return short

def instructions(binary, args, data):
    # instructions executed by one run, and a digest of its output
    cmd = ["valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null",
           binary] + args + ([data] if data else [])
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    m = re.search(rb"I\s+refs:\s+([0-9,]+)", p.stderr)
    if m is None:
        sys.exit("valgrind gave no count for %s" % " ".join(cmd))
    return int(m.group(1).replace(b",", b"")), hashlib.sha256(p.stdout).digest(), p.returncode

workloads = []
for line in open(table):
    if not line.strip() or line.startswith("#"):
        continue
    name, kind, words = line.rstrip("\n").split("\t")
    if pick and not re.search(pick, name):
        continue
    workloads.append((name, kind, words))

if count_lines is not None:
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max(1, (os.cpu_count() or 2) // 2)) as pool:
        for name, kind, words in workloads:
            data = None if kind == "none" else cut(make(kind))
            args = shlex.split(words)
            jobs[name] = [pool.submit(instructions, b, args, data) for b in (old, new)]
        for name, _, _ in workloads:
            (io, oo, so), (inew, on, sn) = (f.result() for f in jobs[name])
            same = "" if (oo, so) == (on, sn) else "  OUTPUT DIFFERS"
            print("%-18s %6.2fx   instructions %14d -> %14d%s" % (name, io / inew, io, inew, same), flush=True)
    subprocess.run(["rm", "-rf", work])
    sys.exit(0)

for name, kind, words in workloads:
    data = None if kind == "none" else make(kind)
    args = shlex.split(words)
    times = {old: [], new: []}
    outs = {}
    for i in range(runs):
        order = (old, new) if i % 2 == 0 else (new, old)
        for b in order:
            t, out, status = run(b, args, data)
            times[b].append(t)
            outs[b] = (out, status)
    same = "" if outs[old] == outs[new] else "  OUTPUT DIFFERS"
    mo, mn = statistics.median(times[old]), statistics.median(times[new])
    ro, rn = run_rss(old, args, data), run_rss(new, args, data)
    print("%-16s %6.2fx   peak %7d KiB -> %7d KiB%s" % (name, mo / mn, ro, rn, same), flush=True)

subprocess.run(["rm", "-rf", work])
PY
