#!/bin/sh
# Install a build tree with DESTDIR and a prefix, as a distribution would, and
# use the installed files.
#     sh install_tree.sh CMAKE BUILD_DIR
cmake=$1 build=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR=$tmp/stage "$cmake" --install "$build" --prefix /opt/yawk >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install"; }
root=$tmp/stage/opt/yawk
for f in bin/yawk share/man/man1/yawk.1 share/doc/yawk/README.md share/doc/yawk/dialects.md \
         share/doc/yawk/examples/keysum.awk; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done
[ -x "$root/bin/yawk" ] || fail "bin/yawk is not executable"
# nothing lands outside DESTDIR
[ -z "$(ls -A "$tmp" | grep -v '^stage$' | grep -v '^install.log$')" ] || fail "files outside DESTDIR"
out=$(echo "x y z" | "$root/bin/yawk" '{ print $2 }') || fail "the installed binary does not run"
[ "$out" = y ] || fail "the installed binary printed '$out'"
MANWIDTH=80 MANPAGER=cat man -l "$root/share/man/man1/yawk.1" >"$tmp/man.txt" 2>&1 || fail "man -l"
grep -q '^NAME' "$tmp/man.txt" || fail "man -l shows no page"
echo "install ok"
