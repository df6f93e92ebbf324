#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a bounded time and prints
# how many inputs each executed.
#
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS [PARALLEL]
#
# BUILD_DIR is a build with -DKX_LIBFUZZER=ON (cmake --preset fuzz); each
# target starts from its committed corpus, fuzz/corpus/<target>/, and
# writes what it adds to BUILD_DIR/fuzz-work/<target>/, never to the
# repository.  A failing input lands in BUILD_DIR/fuzz-artifacts/; once the
# fault is mended, copy it into fuzz/corpus/<target>/ so that every build
# replays it.  PARALLEL targets run at once (default: half the cores).
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=$2
parallel=${3:-$(( ($(nproc) + 1) / 2 ))}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

work="$build/fuzz-work"
artifacts="$build/fuzz-artifacts"
mkdir -p "$work" "$artifacts"

targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz: build them with cmake --preset fuzz && cmake --build --preset fuzz" >&2
  exit 2
fi

run_one() {
  local t=$1
  mkdir -p "$work/$t"
  # -timeout: one input that takes this long is a hang, and a fault.
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$t-" "$work/$t" "$source_dir/fuzz/corpus/$t" > "$work/$t.log" 2>&1
  echo $? > "$work/$t.rc"
}
export -f run_one
export build seconds work artifacts source_dir
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1"' _ {}

failed=0
total=0
printf '%-20s %15s %12s\n' target executions corpus
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -1)
  size=$(find "$work/$t" -type f | wc -l)
  printf '%-20s %15s %12s\n' "$t" "${runs:-?}" "$size"
  total=$((total + ${runs:-0}))
  if [ "$(cat "$work/$t.rc" 2>/dev/null)" != 0 ]; then
    failed=1
    echo "---- $t failed:"
    grep -E -A12 'check failed|ERROR|runtime error' "$work/$t.log" | head -40 || tail -20 "$work/$t.log"
    ls "$artifacts/$t-"* 2>/dev/null || true
  fi
done
echo "fuzzing: $total inputs in ${#targets[@]} targets, $seconds s each"
exit $failed
