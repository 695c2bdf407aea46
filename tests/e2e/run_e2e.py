#!/usr/bin/env python3
"""Run the end-to-end cases of one or more .t files against the yawk binary.

Each case runs in a fresh temporary directory with a clean environment; see
tests/e2e/README.md for the format.  Exit status 0 when every case passed.
"""

import argparse
import ast
import fnmatch
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

VALUE_KEYS = ("stdin", "stdout", "stderr", "stdout~", "stderr~")


class CaseError(Exception):
    pass


def read_value(rest, lines, pos, where):
    """Parse a value that starts with rest; returns (text, next line index)."""
    rest = rest.strip()
    if rest.startswith("<<"):
        mark = rest[2:].strip()
        if not mark:
            raise CaseError(f"{where}: heredoc without a mark")
        out = []
        while pos < len(lines):
            line = lines[pos]
            pos += 1
            if line.rstrip("\n") == mark:
                return "".join(out), pos
            out.append(line if line.endswith("\n") else line + "\n")
        raise CaseError(f"{where}: heredoc {mark} not closed")
    if rest.startswith('"') or rest.startswith("'"):
        try:
            value = ast.literal_eval(rest)
        except (ValueError, SyntaxError) as e:
            raise CaseError(f"{where}: bad string literal: {e}")
        if not isinstance(value, str):
            raise CaseError(f"{where}: not a string literal")
        return value, pos
    return (rest + "\n") if rest else "", pos


def parse_cases(path):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.readlines()
    cases = []
    case = None
    pos = 0
    while pos < len(lines):
        raw = lines[pos]
        lineno = pos + 1
        pos += 1
        line = raw.rstrip("\n")
        where = f"{path}:{lineno}"
        if line.startswith("==="):
            case = {"name": line[3:].strip() or f"line {lineno}", "line": lineno,
                    "env": {}, "files": [], "expect_files": [], "no_files": [],
                    "status": 0, "timeout": 10.0}
            cases.append(case)
            continue
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if case is None:
            raise CaseError(f"{where}: text before the first case")
        m = re.match(r"^([a-z~-]+)(?: ([^:]*))?:(.*)$", line)
        if not m:
            raise CaseError(f"{where}: cannot read {line!r}")
        key, arg, rest = m.group(1), m.group(2), m.group(3)
        if key == "args":
            case["args"] = shlex.split(rest)
        elif key == "sh":
            case["sh"] = rest.strip()
        elif key == "env":
            name, _, value = rest.strip().partition("=")
            case["env"][name] = value
        elif key == "status":
            case["status"] = int(rest.strip())
        elif key == "timeout":
            case["timeout"] = float(rest.strip())
        elif key == "no-file":
            case["no_files"].append(rest.strip())
        elif key in VALUE_KEYS:
            case[key], pos = read_value(rest, lines, pos, where)
        elif key in ("file", "expect-file"):
            if not arg:
                raise CaseError(f"{where}: {key} needs a name")
            value, pos = read_value(rest, lines, pos, where)
            case["files" if key == "file" else "expect_files"].append((arg.strip(), value))
        else:
            raise CaseError(f"{where}: unknown key {key!r}")
    for c in cases:
        if ("args" in c) == ("sh" in c):
            raise CaseError(f"{path}:{c['line']}: case {c['name']!r} needs one of args: or sh:")
    return cases


def show(label, want, got):
    return f"  {label} expected:\n{indent(want)}\n  {label} got:\n{indent(got)}\n"


def indent(text):
    return "\n".join("    | " + line for line in repr(text)[1:-1].split("\\n"))


def prepare_case(case, yawk, work):
    """Write the case's files into work, with the strict-mode link to our binary; returns the environment."""
    for name, content in case["files"]:
        full = os.path.join(work, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(content.encode("utf-8", "surrogateescape"))
    awk_link = os.path.join(work, ".bin", "awk")
    os.makedirs(os.path.dirname(awk_link))
    os.symlink(yawk, awk_link)
    env = {"PATH": "/usr/bin:/bin", "HOME": work, "LC_ALL": "C", "TMP": work,
           "YAWK": yawk, "AWK": awk_link}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    env.update(case["env"])
    return env


def run_case(case, yawk):
    work = tempfile.mkdtemp(prefix="yawk-e2e-")
    try:
        env = prepare_case(case, yawk, work)
        stdin = case.get("stdin", "").encode("utf-8", "surrogateescape")
        if "args" in case:
            argv = case["args"]
            if not argv:
                raise CaseError("empty args")
            cmd, executable, shell = argv, yawk, False
        else:
            cmd, executable, shell = ["/bin/sh", "-c", case["sh"]], "/bin/sh", False
        try:
            p = subprocess.run(cmd, executable=executable, input=stdin, cwd=work, env=env,
                               capture_output=True, timeout=case["timeout"], shell=shell)
        except subprocess.TimeoutExpired:
            return f"  timed out after {case['timeout']}s\n"
        out = p.stdout.decode("utf-8", "surrogateescape")
        err = p.stderr.decode("utf-8", "surrogateescape")
        problems = ""
        if p.returncode != case["status"]:
            problems += f"  status expected {case['status']}, got {p.returncode}\n"
        for stream, got in (("stdout", out), ("stderr", err)):
            if stream + "~" in case:
                if not re.fullmatch(case[stream + "~"].rstrip("\n"), got, re.S):
                    problems += show(stream + " (pattern)", case[stream + "~"], got)
            elif got != case.get(stream, ""):
                problems += show(stream, case.get(stream, ""), got)
        for name, want in case["expect_files"]:
            full = os.path.join(work, name)
            if not os.path.exists(full):
                problems += f"  file {name} missing\n"
                continue
            with open(full, "rb") as f:
                got = f.read().decode("utf-8", "surrogateescape")
            if got != want:
                problems += show(f"file {name}", want, got)
        for pattern in case["no_files"]:
            left = [n for n in os.listdir(work) if fnmatch.fnmatch(n, pattern)]
            if left:
                problems += f"  files matching {pattern} left behind: {left}\n"
        if problems and (p.returncode < 0):
            problems += f"  (killed by signal {-p.returncode})\n"
        return problems
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--yawk", required=True, help="path of the yawk binary")
    ap.add_argument("-k", "--keyword", help="run only cases whose name contains this")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    yawk = os.path.abspath(args.yawk)
    passed = failed = 0
    for path in args.files:
        try:
            cases = parse_cases(path)
        except CaseError as e:
            print(f"ERROR {e}")
            failed += 1
            continue
        for case in cases:
            if args.keyword and args.keyword not in case["name"]:
                continue
            try:
                problems = run_case(case, yawk)
            except CaseError as e:
                problems = f"  {e}\n"
            if problems:
                failed += 1
                print(f"FAIL {os.path.basename(path)}:{case['line']}: {case['name']}\n{problems}")
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
