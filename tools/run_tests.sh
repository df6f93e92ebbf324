#!/usr/bin/env bash
# Builds everything from scratch in build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build -j"$(nproc)" --output-on-failure
# Benchmarks are never tests: one short pass of each keeps them working.
if [ -x build/bench/kx_bench ]; then
  build/bench/kx_bench --benchmark_min_time=0 > build/bench-smoke.txt
fi
if command -v isql-fb >/dev/null; then
  tools/sql_bench.sh build --rows 1000 --rounds 1 --no-docs > build/sql-bench-smoke.txt
fi
