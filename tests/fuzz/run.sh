#!/bin/sh
# Fuzz one target for a while:  tests/fuzz/run.sh TARGET SECONDS [WORKERS] [libFuzzer options...]
# TARGET is program, input or regex.  Builds the clang libFuzzer binaries (with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz, grows the
# target's corpus under build/fuzz/corpus/TARGET from the seeds, and leaves any
# crashing case in build/fuzz/findings/TARGET.  WORKERS fuzzing processes run
# side by side (default 1).  Exits non-zero when a case crashed.
set -e
cd "$(dirname "$0")/../.." || exit 1
target=$1
seconds=$2
workers=${3:-1}
[ $# -ge 2 ] && shift 2
[ $# -ge 1 ] && shift
case $target in
  program|input|regex) ;;
  *) echo "usage: tests/fuzz/run.sh program|input|regex SECONDS [WORKERS] [options...]" >&2; exit 2 ;;
esac
build=build/fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DYAWK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${JOBS:-4}" --target "fuzz_$target" >/dev/null
corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
case $target in
  regex) max_len=256; timeout=5; dict="" ;;
  input) max_len=4096; timeout=20; dict="-dict=$PWD/tests/fuzz/awk.dict" ;;
  *) max_len=2048; timeout=20; dict="-dict=$PWD/tests/fuzz/awk.dict" ;;
esac
bin=$PWD/$build/tests/fuzz/fuzz_$target
seeds=$PWD/tests/fuzz/corpus/$target
# fork mode: hangs (the backtracking matcher has exponential cases) and
# out-of-memory runs are saved and counted but do not stop the run
cd "$findings"
set +e
"$bin" -fork="$workers" -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
  -max_len=$max_len -timeout=$timeout -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$PWD/" $dict "$@" "$OLDPWD/$corpus" "$seeds"
status=$?
set -e
crashes=$(ls | grep -cE '^(crash|leak)-' || true)
hangs=$(ls | grep -cE '^(timeout|oom|slow-unit)-' || true)
echo "fuzz $target: status $status, $crashes crashes, $hangs hangs or memory hogs saved in $findings"
[ "$status" -eq 0 ] && [ "$crashes" -eq 0 ]
