#!/bin/sh
# Source coverage of the fuzz corpora:  tests/fuzz/coverage.sh [CORPUS_ROOT]
# Builds the replay programs with clang's source coverage in build/cov, runs
# each target over CORPUS_ROOT/TARGET (default build/fuzz/corpus, as grown by
# run.sh) and the seeds, and prints the coverage report of src/.
set -e
cd "$(dirname "$0")/../.." || exit 1
root=${1:-build/fuzz/corpus}
out=build/cov/profiles
wrapper=build/cov/clang++
mkdir -p build/cov "$out"
# clang's own warnings must not stop this build
printf '#!/bin/sh\nexec clang++ "$@" -Wno-error\n' > "$wrapper"
chmod +x "$wrapper"
if [ ! -f build/cov/CMakeCache.txt ]; then
  CC=clang CXX=$PWD/$wrapper cmake -S . -B build/cov -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
fi
cmake --build build/cov -j"${JOBS:-4}" --target fuzz_replay_program fuzz_replay_input fuzz_replay_regex >/dev/null
rm -f "$out"/*
objects=""
for target in program input regex; do
  bin=build/cov/tests/fuzz/fuzz_replay_$target
  dirs="tests/fuzz/corpus/$target"
  [ -d "$root/$target" ] && dirs="$dirs $root/$target"
  LLVM_PROFILE_FILE="$PWD/$out/$target-%p.profraw" "$bin" $dirs 2>/dev/null | tail -1
  objects="$objects -object $bin"
done
llvm-profdata merge -o "$out/all.profdata" "$out"/*.profraw
llvm-cov report $objects -instr-profile="$out/all.profdata" \
  -ignore-filename-regex='tests/|generated/|^/usr/' | grep -E '^(Filename|TOTAL)'
