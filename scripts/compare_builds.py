#!/usr/bin/env python3
"""Run every case of some .t files under two yawk binaries and report where
their results differ (stdout, stderr, status, files written).

Cases the old binary rejects with a syntax or usage error are counted apart:
they use something it never had.  Messages are compared with each binary's
path replaced by "YAWK".

    scripts/compare_builds.py OLD NEW tests/e2e/*.t [more.t ...]
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from run_e2e import parse_cases, prepare_case, CaseError  # noqa: E402


def run(case, yawk):
    work = tempfile.mkdtemp(prefix="yawk-cmp-")
    try:
        env = prepare_case(case, yawk, work)
        stdin = case.get("stdin", "").encode("utf-8", "surrogateescape")
        if "args" in case:
            cmd, exe = case["args"], yawk
        else:
            cmd, exe = ["/bin/sh", "-c", case["sh"]], "/bin/sh"
        try:
            p = subprocess.run(cmd, executable=exe, input=stdin, cwd=work, env=env,
                               capture_output=True, timeout=case["timeout"])
            out, err, rc = p.stdout, p.stderr, p.returncode
        except subprocess.TimeoutExpired:
            out, err, rc = b"", b"", "timeout"
        files = {}
        for root, _, names in os.walk(work):
            if "/.bin" in root:
                continue
            for n in names:
                full = os.path.join(root, n)
                rel = os.path.relpath(full, work)
                if rel in dict(case["files"]):
                    continue
                if n.startswith(("qx", "pip")):
                    rel = n[:2] + "*"
                if not os.path.isfile(full) or os.path.islink(full):
                    files[rel] = "(not a regular file)"
                    continue
                try:
                    with open(full, "rb") as f:
                        files[rel] = f.read()
                except OSError:
                    files[rel] = None
        norm = lambda b: b.replace(yawk.encode(), b"YAWK").replace(work.encode(), b"WORK")
        return {"stdout": norm(out), "stderr": norm(err), "status": rc, "files": files}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def rejected(r):
    return r["status"] != 0 and (b"syntax error" in r["stderr"] or b"usage" in r["stderr"].lower())


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    compared = skipped = differ = 0
    for path in sys.argv[3:]:
        try:
            cases = parse_cases(path)
        except CaseError as e:
            print(f"ERROR {e}")
            continue
        for case in cases:
            a, b = run(case, old), run(case, new)
            if rejected(a) and not rejected(b):
                skipped += 1
                continue
            compared += 1
            diffs = [k for k in ("stdout", "stderr", "status", "files") if a[k] != b[k]]
            if diffs:
                differ += 1
                print(f"DIFF {os.path.basename(path)}:{case['line']}: {case['name']}")
                for k in diffs:
                    print(f"  {k} old: {a[k]!r:.600}")
                    print(f"  {k} new: {b[k]!r:.600}")
    print(f"compared {compared}, differ {differ}, rejected by old only {skipped}")


if __name__ == "__main__":
    main()
