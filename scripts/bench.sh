#!/bin/sh
# Runs every micro-benchmark of the build directory given as $1.
set -e
build_dir="${1:-build}"
found=0
for program in "$build_dir"/bench/bench_*; do
  [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program"
done
[ "$found" -eq 1 ] || { echo "no benchmarks in $build_dir/bench (is libbenchmark-dev installed?)"; exit 1; }
