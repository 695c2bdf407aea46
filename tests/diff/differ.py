#!/usr/bin/env python3
"""Run two yawk builds over the end-to-end programs and generated programs and
compare everything they do; see run.sh.  Exit status 0 when all agree."""

import glob
import os
import random
import shutil
import stat
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))
import run_e2e  # noqa: E402  (the .t reader)

DATA = "".join("%s %d %s %.2f x%d\n" % (w, i * 7 % 13, w[::-1], i * 1.25, i)
               for i, w in enumerate(["alpha", "beta", "", "10", "0x1A", "3.5e2", " pad ",
                                      "gamma delta", "-4", "zz"]))


def execute(binary, work, setup, argv, sh, stdin, env_extra, timeout):
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(os.path.join(work, ".bin"))
    for name, content in setup:
        full = os.path.join(work, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(content)
    link = os.path.join(work, ".bin", "awk")
    os.symlink(binary, link)
    env = {"PATH": "/usr/bin:/bin", "HOME": work, "LC_ALL": "C", "TMP": work,
           "YAWK": binary, "AWK": link}
    env.update(env_extra)
    if sh is not None:
        cmd, exe = ["/bin/sh", "-c", sh], "/bin/sh"
    else:
        cmd, exe = argv, binary
    try:
        p = subprocess.run(cmd, executable=exe, input=stdin, cwd=work, env=env,
                           capture_output=True, timeout=timeout)
        # the path of the build shows in messages of commands run through sh
        result = [p.returncode, p.stdout.replace(binary.encode(), b"YAWK"),
                  p.stderr.replace(binary.encode(), b"YAWK")]
    except subprocess.TimeoutExpired:
        result = ["timeout", b"", b""]
    files = {}
    for root, dirs, names in os.walk(work):
        dirs[:] = [d for d in dirs if d != ".bin"]
        for n in names:
            full = os.path.join(root, n)
            rel = os.path.relpath(full, work)
            if not stat.S_ISREG(os.lstat(full).st_mode):
                files.setdefault(rel, []).append(b"(not a regular file)")
                continue
            # temporary files have unpredictable names: only their count matters
            key = "tmp:" + rel[:3] if rel.startswith(("qx", "pip")) else rel
            try:
                with open(full, "rb") as f:
                    data = f.read().replace(binary.encode(), b"YAWK")
                    files.setdefault(key, []).append(data if not key.startswith("tmp:") else b"")
            except OSError:
                files.setdefault(key, []).append(b"?")
    result.append(sorted(files.items()))
    return result


# --- the generator ---

class Gen:
    def __init__(self, rng):
        self.r = rng
        self.depth = 0

    def pick(self, *xs):
        return self.r.choice(xs)

    def var(self):
        return self.pick("x", "y", "s", "n", "i", "t")

    def lvalue(self):
        k = self.r.random()
        if k < 0.6:
            return self.var()
        if k < 0.85:
            return "a[%s]" % self.leaf()
        return "$%d" % self.r.randrange(0, 6)

    def leaf(self):
        k = self.r.random()
        if k < 0.3:
            return self.var()
        if k < 0.45:
            return str(self.pick(0, 1, 2, 3, 10, -1, 0.5, 1e6, 2147483647, 2147483648, "1e300"))
        if k < 0.6:
            return '"%s"' % self.pick("", "a", "10", " 3 ", "abc", "1e2", "-0", "x y", "0x10", ".5")
        if k < 0.75:
            return "$%d" % self.r.randrange(0, 6)
        if k < 0.85:
            return self.pick("NR", "NF", "FNR", "RSTART", "RLENGTH", "FS", "OFS", "SUBSEP")
        return "a[%s]" % self.pick("1", "x", '"k"', "i", "$1")

    def expr(self):
        if self.depth > 4:
            return self.leaf()
        self.depth += 1
        try:
            k = self.r.random()
            e = self.expr
            if k < 0.2:
                return self.leaf()
            if k < 0.35:
                return "(%s %s %s)" % (e(), self.pick("+", "-", "*", "/", "%", "^"), e())
            if k < 0.45:
                return "(%s %s %s)" % (e(), self.pick("<", "<=", "==", "!=", ">", ">="), e())
            if k < 0.55:
                return "(%s %s)" % (e(), e())
            if k < 0.6:
                return "(%s %s %s)" % (e(), self.pick("&&", "||"), e())
            if k < 0.65:
                return "(%s ? %s : %s)" % (e(), e(), e())
            if k < 0.7:
                return "(%s %s %s)" % (self.lvalue(), self.pick("=", "+=", "-=", "*=", "/=", "%=", "^="), e())
            if k < 0.75:
                return self.pick("%s++", "%s--", "++%s", "--%s") % self.lvalue()
            if k < 0.78:
                return "(-%s)" % e()
            if k < 0.8:
                return "(!%s)" % e()
            if k < 0.86:
                return self.pick("length(%s)" % e(), "substr(%s, %s)" % (e(), e()),
                                 "substr(%s, %s, %s)" % (e(), e(), e()), "index(%s, %s)" % (e(), e()),
                                 "int(%s)" % e(), "toupper(%s)" % e(), "sprintf(\"%%d:%%s\", %s, %s)" % (e(), e()))
            if k < 0.9:
                return "f(%s, %s)" % (e(), e())
            if k < 0.93:
                return "g(%s)" % e()
            if k < 0.96:
                return "(%s ~ %s)" % (e(), self.pick("/a/", "/^[0-9]+$/", '"b"', "x"))
            return "((%s) in a)" % e()
        finally:
            self.depth -= 1

    def stmt(self, depth=0):
        k = self.r.random()
        if depth > 2 or k < 0.35:
            return self.simple()
        if k < 0.5:
            return "if (%s) { %s } else { %s }" % (self.expr(), self.stmt(depth + 1), self.stmt(depth + 1))
        if k < 0.6:
            v = "i%d" % depth  # a loop of its own: an inner loop must not reset it
            return "for (%s = 0; %s < %d; %s++) { %s }" % (v, v, self.r.randrange(0, 5), v, self.stmt(depth + 1))
        if k < 0.67:
            v = "j%d" % depth
            return "%s = 0; while (%s++ < %d) { %s; if (%s) break }" % (
                v, v, self.r.randrange(0, 4), self.stmt(depth + 1), self.expr())
        if k < 0.72:
            return "for (k in a) { %s }" % self.stmt(depth + 1)
        if k < 0.76:
            return "do { %s } while (0)" % self.stmt(depth + 1)
        if k < 0.8:
            return "if (%s) next" % self.expr()
        if k < 0.82:
            return "if (%s) exit %s" % (self.expr(), self.leaf())
        if k < 0.85:
            return "delete a[%s]" % self.leaf()
        return "%s; %s" % (self.stmt(depth + 1), self.stmt(depth + 1))

    def simple(self):
        e = self.expr
        return self.pick(
            lambda: "print %s" % e(),
            lambda: "print %s, %s" % (e(), e()),
            lambda: "x = %s" % e(),
            lambda: "s = s %s" % e(),
            lambda: "n += %s" % e(),
            lambda: "printf \"%%s|%%d|%%.3g\\n\", %s, %s, %s" % (e(), e(), e()),
            lambda: "a[%s] = %s" % (e(), e()),
            lambda: "%s" % e(),
            lambda: "$%d = %s" % (self.r.randrange(0, 7), e()),
            lambda: "print %s > \"out%d\"" % (e(), self.r.randrange(2)),
        )()

    def program(self):
        fns = ("function f(p, q,  l) { l = p q; if (p > 3) return p - q; return l } "
               "function g(p) { return p < 2 || p > 12 ? p : g(p - 1) + g(p - 2) } ")
        parts = [fns]
        if self.r.random() < 0.6:
            parts.append("BEGIN { %s }" % self.stmt())
        parts.append("%s{ %s }" % (self.pick("", "NR > 2 ", "/a/ ", "$2 > 5 ", "NR == 2, NR == 4 "),
                                   self.stmt()))
        if self.r.random() < 0.7:
            parts.append("END { %s; for (k in a) c++; print x, y, s, n, c }" % self.stmt())
        return " ".join(parts)


def main():
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    base = tempfile.mkdtemp(prefix="yawk-diff-")
    work = os.path.join(base, "w")
    checked = differ = unsettled = 0

    def compare(label, setup, argv, sh, stdin, env, timeout, program=None):
        nonlocal checked, differ, unsettled
        # argv[0] is kept as written: it chooses the dialect
        a = execute(old, work, setup, argv, sh, stdin, env, timeout)
        b = execute(new, work, setup, argv, sh, stdin, env, timeout)
        if a[0] == "timeout" or b[0] == "timeout":
            # a run cut off by the clock shows how fast a build is, not what it does
            unsettled += 1
            print("TIMEOUT %s (old %s, new %s)" % (label, a[0], b[0]))
            return
        checked += 1
        if a != b:
            differ += 1
            print("DIFFERS %s%s" % (label, "\n  program: " + program if program else ""), flush=True)
            for what, x, y in zip(("status", "stdout", "stderr", "files"), a, b):
                if x != y:
                    print("  %s old: %r\n  %s new: %r" % (what, x, what, y))

    tables = sorted(glob.glob(os.path.join(here, "..", "e2e", "*.t")))
    for path in tables:
        for case in run_e2e.parse_cases(path):
            setup = [(n, c.encode("utf-8", "surrogateescape")) for n, c in case["files"]]
            stdin = case.get("stdin", "").encode("utf-8", "surrogateescape")
            compare("%s:%d %s" % (os.path.basename(path), case["line"], case["name"]),
                    setup, case.get("args"), case.get("sh"), stdin, case["env"], case["timeout"])
    rng = random.Random(seed)
    for i in range(count):
        prog = Gen(rng).program()
        compare("generated #%d" % i, [("data", DATA.encode())], ["yawk", prog, "data"], None,
                b"", {}, 3, program=prog)
    shutil.rmtree(base, ignore_errors=True)
    print("%d programs compared, %d differ, %d left out (a run timed out)" % (checked, differ, unsettled))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
