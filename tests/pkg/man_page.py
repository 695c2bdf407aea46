#!/usr/bin/env python3
"""Checks of the built manual page: it formats without a single warning, man
shows it, it carries the binary's version, and it names every option the
binary accepts and every keyword and built-in of the keyword table (read from
the source, so the page cannot fall behind the table)."""
import argparse
import os
import re
import subprocess
import sys


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, errors="replace", **kw)


def rendered_text(page):
    # plain text, no hyphenation and long lines, so that every name stays whole
    r = run(["groff", "-t", "-man", "-Tascii", "-P-cbou", "-rHY=0", "-rLL=400n", page])
    if r.returncode != 0:
        sys.exit(f"groff could not format {page}:\n{r.stderr}")
    return r.stdout


def keyword_names(source_dir):
    path = os.path.join(source_dir, "src", "parse", "keywords.cpp")
    text = open(path, encoding="utf-8").read()
    table = re.search(r"keyword_table\[\]\s*=\s*\{(.*?)\n\};", text, re.S)
    if not table:
        sys.exit(f"no keyword_table in {path}")
    names = re.findall(r'\{\s*"([A-Za-z_][A-Za-z_0-9]*)"\s*,', table.group(1))
    if not names:
        sys.exit(f"no names read from the keyword table in {path}")
    return names


def option_names(yawk, source_dir):
    """The options of --help when the binary has it; else the usage message
    and the option letters the start-up code hands to the scanner."""
    found = set()
    r = run([yawk, "--help"], stdin=subprocess.DEVNULL, timeout=10)
    if r.returncode == 0 and r.stdout.strip():
        for o in re.findall(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9-]*)", r.stdout):
            found.add(o if o.startswith("--") else o[:2])  # -Ffs is the option -F
        return found, "yawk --help"
    r = run([yawk], stdin=subprocess.DEVNULL, timeout=10)
    found.update(re.findall(r"(?<![\w-])(--?[A-Za-z])", r.stderr))
    for name in ("main.cpp", "options.cpp"):
        path = os.path.join(source_dir, "src", "main", name)
        if os.path.exists(path):
            for letters in re.findall(r'options\s*=\s*"([^"]+)"', open(path, encoding="utf-8").read()):
                found.update("-" + c for c in letters if c != ":")
    return found, "the usage message and the option string"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--yawk", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--source-dir", required=True)
    a = ap.parse_args()
    failures = []

    # lint: formatting with every warning on says nothing at all
    r = run(["groff", "-t", "-man", "-ww", "-z", a.page])
    if r.returncode != 0 or r.stderr:
        failures.append(f"groff -t -man -ww -z reports:\n{r.stderr}")

    # man shows it, as a user would read it
    env = dict(os.environ, MANWIDTH="80", MANPAGER="cat", PAGER="cat")
    r = run(["man", "-l", a.page], env=env)
    if r.returncode != 0 or "NAME" not in r.stdout or "SYNOPSIS" not in r.stdout:
        failures.append(f"man -l failed (status {r.returncode}):\n{r.stderr}")

    # one version: the page's footer, the -v line and, where there is one, --version
    r = run([a.yawk, "-v"], stdin=subprocess.DEVNULL, timeout=10)
    m = re.match(r"yawk version (\S+)\n", r.stderr)
    if not m:
        sys.exit(f"no version line from yawk -v: {r.stderr!r}")
    version = m.group(1)
    th = re.search(r'^\.TH \S+ \S+ \S+ "yawk ([^"]+)"', open(a.page, encoding="utf-8").read(), re.M)
    if not th or th.group(1) != version:
        failures.append(f"the page's version {th and th.group(1)!r} is not the binary's {version!r}")
    r = run([a.yawk, "-V"], stdin=subprocess.DEVNULL, timeout=10)
    if not r.stderr.startswith(f"yawk version {version}"):
        failures.append(f"yawk -V does not print version {version}: {r.stderr!r}")
    r = run([a.yawk, "--version"], stdin=subprocess.DEVNULL, timeout=10)
    if r.returncode == 0 and version not in r.stdout:
        failures.append(f"yawk --version does not print version {version}: {r.stdout!r}")

    text = rendered_text(a.page)
    words = set(re.findall(r"[A-Za-z_][A-Za-z_0-9]*", text))
    missing = [n for n in keyword_names(a.source_dir) if n not in words]
    if missing:
        failures.append("keywords and built-ins missing from the page: " + " ".join(missing))

    options, origin = option_names(a.yawk, a.source_dir)
    if not options:
        failures.append(f"no options found in {origin}")
    shown = set(re.findall(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9-]*)", text))
    # a letter option may be shown with its argument attached (-Ft)
    shown_letters = {o[:2] for o in shown if not o.startswith("--")}
    missing = sorted(o for o in options if o not in shown and o not in shown_letters)
    if missing:
        failures.append(f"options of {origin} missing from the page: " + " ".join(missing))

    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    print(f"man page ok: version {version}, {len(options)} options from {origin}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
