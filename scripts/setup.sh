#!/bin/sh
# Install the build tools yawk needs when they are missing (Debian).  As root
# this runs apt-get; otherwise it prints the command to run and stops.
set -e
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
command -v bison >/dev/null 2>&1 || missing="$missing bison"
command -v python3 >/dev/null 2>&1 || missing="$missing python3"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
[ -f /usr/include/re2/re2.h ] || missing="$missing libre2-dev"
# the manual page and packaging tests, and the split-job example
command -v groff >/dev/null 2>&1 || missing="$missing groff-base"
command -v man >/dev/null 2>&1 || missing="$missing man-db"
command -v dpkg-deb >/dev/null 2>&1 || missing="$missing dpkg"
command -v dpkg-shlibdeps >/dev/null 2>&1 || missing="$missing dpkg-dev"
command -v file >/dev/null 2>&1 || missing="$missing file"
command -v parallel >/dev/null 2>&1 || missing="$missing parallel"
# the fuzz targets (tests/fuzz): clang with its libFuzzer runtime
command -v clang++ >/dev/null 2>&1 || missing="$missing clang"
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  missing="$missing libclang-rt-dev"
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq $missing
else
  echo "missing build tools:$missing"
  echo "run as root:  apt-get install -y$missing"
  exit 1
fi
