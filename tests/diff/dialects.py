#!/usr/bin/env python3
"""Differential check of two yawk builds in the POSIX dialect: the posix_*.t
programs and generated ones, each in the C and the C.UTF-8 locale, over
inputs of ASCII, UTF-8 and invalid bytes; everything must agree.
   usage: tests/diff/dialects.py OLD NEW [count] [seed]"""

import glob
import os
import random
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
import differ  # noqa: E402
import run_e2e  # noqa: E402

LOCALES = ("C", "C.UTF-8")
PIECES = ["foo", "bar", "a", "d a", "ab", "abc", "x.y", " ", "  ", "\t", "1", "12", "3.5", "é", "日本",
          "\xff", "\xc3", "\x80", "\xe2\x82", "\n", "\n", "\n"]
PATTERNS = ["foo", "fo+", "a.d a", "ab|cd", "[^ ]+", "b[a-c]r", "^a", "c$", "x\\.y", "é", "[é日]",
            "\\377", "\\303foo", "a.b", "(ab)+c", "[[:digit:]]+", "o{2}", "x{0}y", "[^a-z]",
            "[0-9].[0-9]", "a..", ".a", "[[:digit:]]2[ab]", "o.b", "fo.", ".\\377", "b.", ".+"]


def raw(text):
    # the pieces are bytes written as Latin-1 characters, except the non-Latin ones
    out = bytearray()
    for c in text:
        out += c.encode("utf-8") if ord(c) > 255 or c == "é" else bytes([ord(c)])
    return bytes(out)


def program(rng):
    rules = []
    for _ in range(rng.randrange(1, 4)):
        pat = rng.choice(PATTERNS)
        action = rng.choice(["print NR \": \" $0", "n++", "print FILENAME, FNR, length($0)",
                             "s = s \"|\" substr($0, 2, 3)", "print match($0, /%s/), RSTART, RLENGTH" % pat])
        rules.append("/%s/ { %s }" % (pat, action))
    if rng.random() < 0.3:
        rules.append(rng.choice(["{ m++ }", "NR % 3 == 0 { n += gsub(/[^ ]+/, \"x\"); print }",
                                 "{ k += split($0, a, \"\") }"]))
    if rng.random() < 0.2:
        rules.insert(0, "BEGIN { RS = \"%s\" }" % rng.choice([";", "a", " "]))
    return " ".join(rules) + " END { print NR, FNR, n, m, s, k, $0 }"


def main():
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    base = tempfile.mkdtemp(prefix="yawk-dialects-")
    work = os.path.join(base, "w")
    checked = differs = 0

    def compare(label, setup, argv, sh, stdin, env, timeout):
        nonlocal checked, differs
        a = differ.execute(old, work, setup, argv, sh, stdin, env, timeout)
        b = differ.execute(new, work, setup, argv, sh, stdin, env, timeout)
        checked += 1
        if a != b:
            differs += 1
            print("DIFFERS %s" % label, flush=True)
            for what, x, y in zip(("status", "stdout", "stderr", "files"), a, b):
                if x != y:
                    print("  %s old: %r\n  %s new: %r" % (what, x, what, y))

    for path in sorted(glob.glob(os.path.join(here, "..", "e2e", "posix_*.t"))):
        for case in run_e2e.parse_cases(path):
            setup = [(n, c.encode("utf-8", "surrogateescape")) for n, c in case["files"]]
            stdin = case.get("stdin", "").encode("utf-8", "surrogateescape")
            for loc in LOCALES:
                env = dict(case["env"])
                env.setdefault("LC_ALL", loc)
                compare("%s:%d %s [%s]" % (os.path.basename(path), case["line"], case["name"], loc),
                        setup, case.get("args"), case.get("sh"), stdin, env, case["timeout"])
    for i in range(count):
        prog = program(rng)
        files = [("f1", raw("".join(rng.choice(PIECES) for _ in range(rng.randrange(0, 300))))),
                 ("f2", raw("".join(rng.choice(PIECES) for _ in range(rng.randrange(0, 3000)))))]
        gen = differ.Gen(rng).program()
        for loc in LOCALES:
            compare("rules #%d [%s]: %s" % (i, loc, prog), files, ["yawk", "--posix", prog, "f1", "f2"],
                    None, b"", {"LC_ALL": loc}, 5)
            compare("generated #%d [%s]: %s" % (i, loc, gen), [("data", differ.DATA.encode())],
                    ["yawk", "--posix", gen, "data"], None, b"", {"LC_ALL": loc}, 3)
    shutil.rmtree(base, ignore_errors=True)
    print("%d runs compared, %d differ" % (checked, differs))
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
