#!/bin/sh
# Set up, then build and run the whole test suite twice: on the release build
# and on an AddressSanitizer + UndefinedBehaviorSanitizer build (leaks fail).
# The last line says how many tests passed and failed.
cd "$(dirname "$0")/.." || exit 1
sh scripts/setup.sh || exit 1
jobs=${JOBS:-2}
total_pass=0
total_fail=0
status=0
run_suite() {  # name, cmake options...
  name=$1; shift
  dir=build/$name
  echo "=== $name build"
  mkdir -p "$dir"
  if ! cmake -S . -B "$dir" "$@" >"$dir/cmake.log" 2>&1; then
    cat "$dir/cmake.log"; status=1; total_fail=$((total_fail + 1)); return
  fi
  if ! cmake --build "$dir" -j"$jobs"; then
    status=1; total_fail=$((total_fail + 1)); return
  fi
  echo "=== $name tests"
  log=$dir/ctest.log
  (cd "$dir" && ctest -j"$jobs" --output-on-failure --timeout 300) >"$log" 2>&1
  rc=$?
  cat "$log"
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  all=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.*, ([0-9]+) tests failed.*/\1/')
  if [ -z "$all" ] || [ -z "$bad" ]; then
    status=1; total_fail=$((total_fail + 1)); return
  fi
  total_pass=$((total_pass + all - bad))
  total_fail=$((total_fail + bad))
  [ $rc -eq 0 ] || status=1
}
mkdir -p build
run_suite release -DCMAKE_BUILD_TYPE=Release
# a sanitizer report ends the process with its own status and text, so the
# case that hit it fails
export ASAN_OPTIONS=detect_leaks=1:exitcode=99
export UBSAN_OPTIONS=print_stacktrace=1:exitcode=98
run_suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAWK_SANITIZE=ON
echo "yawk test suite: $total_pass passed, $total_fail failed (release and sanitizer builds)"
exit $status
