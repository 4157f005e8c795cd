#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for SECONDS (default 45),
# starting from its committed seed corpus in fuzz/corpus/NAME. New inputs the fuzzer finds go
# to a scratch folder, not into the corpus. A crash, leak, sanitizer report or timeout stops
# that target and makes this script fail; the input is saved as build-fuzz/artifacts/NAME-*.
#   fuzz/run.sh [SECONDS] [NAME...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-45}
shift || true
"$root/scripts/deps.sh"
"$root/scripts/deps.sh" "$root/fuzz/packages.txt"
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSD_FUZZ=ON -DSD_BENCH=OFF
fi
cmake --build "$build" -j"$(nproc)" --target fuzz_all
mkdir -p "$build/artifacts"
if [ $# -eq 0 ]; then
  set -- $(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
fi
failed=()
for name in "$@"; do
  scratch=$(mktemp -d)
  echo "== fuzz_$name: $seconds s from $(ls "$root/fuzz/corpus/$name" | wc -l) seeds"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
      "$scratch" "$root/fuzz/corpus/$name" > "$build/artifacts/$name.log" 2>&1; then
    grep -E '^Done|stat::number_of_executed_units' "$build/artifacts/$name.log" | head -1
  else
    echo "fuzz_$name FAILED; the end of its log:"
    tail -40 "$build/artifacts/$name.log"
    failed+=("$name")
  fi
  rm -rf "$scratch"
done
echo "fuzz: $(($# - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/artifacts)"
  exit 1
fi
