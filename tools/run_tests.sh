#!/usr/bin/env bash
# Builds everything from scratch in build/ and runs every test.  The
# default preset makes warnings errors and stops at a missing test
# dependency, so no test can be left out unnoticed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default -j"$(nproc)"
ctest --preset default -j"$(nproc)"
# Benchmarks are never tests: one short pass of each keeps them working.
if [ -x build/bench/kx_bench ]; then
  build/bench/kx_bench --benchmark_min_time=0 > build/bench-smoke.txt
fi
if command -v isql-fb >/dev/null; then
  tools/sql_bench.sh build --rows 1000 --rounds 1 --no-docs > build/sql-bench-smoke.txt
fi
