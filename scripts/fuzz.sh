#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, replays every seed corpus, then fuzzes each target
# for SECONDS (default 20). New inputs go to a scratch copy of the corpus, never into the repository;
# an input that crashes or breaks a property is kept as fuzz-failures/<target>-*.
# Usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
jobs=$(nproc)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# the build speaks only when it fails
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DORVANTA_FUZZ=ON \
  >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log"; exit 1; }
cmake --build build-fuzz -j "$jobs" >"$scratch/build.log" 2>&1 || { grep -E -A5 'error' "$scratch/build.log" | head -n 60; exit 1; }
mkdir -p fuzz-failures
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  binary="build-fuzz/fuzz/fuzz_$target"
  echo "== $target: replaying $(ls "$corpus" | wc -l) seeds, then fuzzing ${seconds}s"
  "$binary" -runs=0 "$corpus" 2>"$scratch/$target.log" || { cat "$scratch/$target.log"; exit 1; }
  mkdir -p "$scratch/$target" && cp "$corpus"/* "$scratch/$target/"
  "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="fuzz-failures/$target-" "$scratch/$target" 2>"$scratch/$target.log" \
    || { tail -n 40 "$scratch/$target.log"; exit 1; }
  grep -E '^Done|^#[0-9]+.*DONE' "$scratch/$target.log" | tail -n 1 || true
done
rmdir fuzz-failures 2>/dev/null || true
