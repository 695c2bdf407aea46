#!/bin/sh
# Build the Debian package from a build tree, unpack it into a scratch root and
# use what it holds: the binary runs, man shows the page, the control data has
# the project's version and computed dependencies.
#     sh deb_package.sh CPACK BUILD_DIR VERSION
cpack=$1 build=$2 version=$3
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "SKIP: dpkg-deb is not installed (Debian package dpkg-dev); the package cannot be checked"
  exit 77
fi
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
set -- "$tmp"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one .deb, found: $*"
deb=$1
case $deb in */yawk_"$version"_*.deb) ;; *) fail "package file name $deb lacks version $version" ;; esac

dpkg-deb -f "$deb" Package Version Maintainer Depends Description >"$tmp/control" || fail "dpkg-deb -f"
grep -qx "Package: yawk" "$tmp/control" || fail "package name: $(cat "$tmp/control")"
grep -qx "Version: $version" "$tmp/control" || fail "version: $(cat "$tmp/control")"
grep -q "^Maintainer: ." "$tmp/control" || fail "no maintainer"
grep -q "^Depends:.*libc6" "$tmp/control" || fail "dependencies were not computed: $(cat "$tmp/control")"
grep -q "^Description: ." "$tmp/control" || fail "no description"

dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x"
root=$tmp/root
out=$(printf 'a 1\nb 2\na 3\n' | "$root/usr/bin/yawk" '{ s[$1] += $2 } END { print s["a"], s["b"] }') ||
  fail "the unpacked binary does not run"
[ "$out" = "4 2" ] || fail "the unpacked binary printed '$out'"
"$root/usr/bin/yawk" -v 2>&1 | grep -q "^yawk version $version\$" || fail "the binary's version is not $version"

page=$root/usr/share/man/man1/yawk.1
[ -f "$page" ] || page=$page.gz
[ -f "$page" ] || fail "no manual page in the package"
MANWIDTH=80 MANPAGER=cat man -l "$page" >"$tmp/man.txt" 2>"$tmp/man.err" || { cat "$tmp/man.err"; fail "man -l"; }
grep -q "yawk $version" "$tmp/man.txt" || fail "the page does not show version $version"
for f in README.md dialects.md examples/keysum.awk examples/parallel-sum.sh; do
  [ -f "$root/usr/share/doc/yawk/$f" ] || fail "missing /usr/share/doc/yawk/$f"
done
[ ! -e "$root/usr/bin/awk" ] || fail "the package must not install /usr/bin/awk unless asked to"
echo "package ok: $(basename "$deb")"
