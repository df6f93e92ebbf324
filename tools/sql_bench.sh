#!/usr/bin/env bash
# The SQL benchmark: every entry point against the real server (embedded
# Firebird 3, one scratch database, one run), beside Firebird's built-in
# equivalent, the equivalent from the server's own UDF modules (ib_udf,
# fbudf) and the floor of the UDF call path.
#
#   tools/sql_bench.sh [BUILD_DIR] [--rows N] [--rounds K] [--only REGEX] [--no-docs]
#
# --only REGEX keeps the entry points whose name matches (bash regex).
#
# BUILD_DIR holds the built KX_UDF_u8.so (default: build).  Each query has
# the shape SELECT SUM(f(...)) or SELECT SUM(CHAR_LENGTH(f(...))) over a
# table of N generated rows (default 1,000,000), filled once.  An entry
# point's queries (its floor, ours, the built-in, the bundled one) run K
# times in turn (default 3), and each counts its fastest run: the machine's
# other work only ever slows a query down.  The queries are in
# tools/sql_bench_queries.tsv, the declarations of ib_udf and fbudf in
# tools/sql_bench_platform.sql, those of the floors with two and three text
# arguments in tools/sql_bench_floors.sql.
#
# Prints the table of ratios and, unless --no-docs, writes it with its
# chart into docs/performance.md and docs/performance.svg (through
# tools/perf_chart.py).  Raw times: BUILD_DIR/sql-bench/results.tsv.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build_dir=build
rows=1000000
rounds=3
only=
docs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --rows) rows=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --no-docs) docs=0; shift ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build_dir=$1; shift ;;
  esac
done
case "$build_dir" in /*) ;; *) build_dir="$source_dir/$build_dir" ;; esac
module_dir=$(cd "$build_dir" && pwd)
[ -f "$module_dir/KX_UDF_u8.so" ] || { echo "no KX_UDF_u8.so in $module_dir: build first" >&2; exit 1; }
command -v isql-fb >/dev/null || { echo "isql-fb not found (install firebird3.0-utils)" >&2; exit 1; }
udf_dir=$(fb_config --udfdir)

work="$module_dir/sql-bench"
rm -rf "$work"
mkdir -p "$work"
. "$source_dir/tools/fb_env.sh"
# The server may load our module and its own bundled ones; a page cache
# that holds the whole table keeps the disk out of the timings.
kx_fb_private_root "$work" "$module_dir" "$udf_dir"
echo "DefaultDbCachePages = 32768" >> "$work/root/firebird.conf"

queries="$here/sql_bench_queries.tsv"
# The measurements: "key<TAB>floor<TAB>SQL aggregate", key = name|variant.
plan="$work/plan.tsv"
: > "$plan"
aggregate() {  # result kind, expression
  if [ "$1" = s ]; then echo "SUM(CHAR_LENGTH($2))"; else echo "SUM($2)"; fi
}
floor_sql() {
  case "$1" in
    N) echo "SUM(UDF_Not_Null(X))" ;;
    S) echo "SUM(CHAR_LENGTH(UDF_Test2(S, 1)))" ;;
    C) echo "SUM(CHAR_LENGTH(UDF_Test2(C, 1)))" ;;
    S2) echo "SUM(CHAR_LENGTH(KX_FLOOR_2S(S, 1, 'U')))" ;;
    C2) echo "SUM(CHAR_LENGTH(KX_FLOOR_2S(C, 1, 'U')))" ;;
    S3) echo "SUM(CHAR_LENGTH(KX_FLOOR_3S(S, 1, 'o', '00')))" ;;
    C3) echo "SUM(CHAR_LENGTH(KX_FLOOR_3S(C, 1, 'о', 'оо')))" ;;
    *) echo "unknown floor $1" >&2; exit 2 ;;
  esac
}
entries=0
while IFS=$'\t' read -r name floor kind ours builtin bundled; do
  case "$name" in ''|'#'*) continue ;; esac
  if [ -n "$only" ] && ! [[ "$name" =~ $only ]]; then continue; fi
  entries=$((entries + 1))
  printf '%s|floor\t%s\t%s\n' "$name" "$floor" "$(floor_sql "$floor")" >> "$plan"
  printf '%s|ours\t%s\t%s\n' "$name" "$floor" "$(aggregate "$kind" "$ours")" >> "$plan"
  [ "$builtin" = - ] || printf '%s|builtin\t%s\t%s\n' "$name" "$floor" "$(aggregate "$kind" "$builtin")" >> "$plan"
  [ "$bundled" = - ] || printf '%s|bundled\t%s\t%s\n' "$name" "$floor" "$(aggregate "$kind" "$bundled")" >> "$plan"
done < "$queries"
[ "$entries" -gt 0 ] || { echo "no query matches --only '$only'" >&2; exit 2; }

# One isql session: create, declare, fill, then the rounds.  Every entry
# point's floor runs right before it, so that the two are compared at the
# same moment of a machine that may be busy with other work.
sql="$work/bench.sql"
measure() {  # key, aggregate
  printf 'SET STATS ON;\nSELECT %s FROM T;\nSET STATS OFF;\nSELECT '"'"'KXMARK %s'"'"' FROM RDB$DATABASE;\n' "$2" "$1"
}
{
  echo "CREATE DATABASE '$work/bench.fdb' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;"
  echo "SET BAIL ON;"
  echo "INPUT '$source_dir/sql/KX_UDF_u8.sql';"
  echo "INPUT '$here/sql_bench_platform.sql';"
  echo "INPUT '$here/sql_bench_floors.sql';"
  echo "CREATE TABLE T (I INTEGER NOT NULL, X DOUBLE PRECISION, S VARCHAR(40), C VARCHAR(40));"
  echo "COMMIT;"
  echo "SET TERM ^;"
  echo "EXECUTE BLOCK AS DECLARE n INTEGER = 0; BEGIN"
  echo "  WHILE (n < $rows) DO BEGIN"
  echo "    INSERT INTO T VALUES (:n, MOD(:n, 1000) * 1.37 + 0.25, 'Row text, no. ' || :n, 'Строка ' || :n);"
  echo "    n = n + 1;"
  echo "  END"
  echo "END^"
  echo "SET TERM ;^"
  echo "COMMIT;"
  echo "SET BAIL OFF;"
  echo "SET HEADING OFF;"
  # A first pass over the table brings it into the page cache.
  echo "SELECT COUNT(*), SUM(CHAR_LENGTH(S)), SUM(CHAR_LENGTH(C)) FROM T;"
  # Each entry point's queries run as one block, its floor first, the block
  # repeated: the queries compared are close in time, and a burst of other
  # work on the machine spoils one run of each, not one query's every run.
  prev=
  block=()
  flush() {
    local r q
    for ((r = 1; r <= rounds; r++)); do
      for q in "${block[@]}"; do measure "${q%%$'\t'*}" "${q#*$'\t'}"; done
    done
    block=()
  }
  while IFS=$'\t' read -r key floor agg; do
    name=${key%|*}
    if [ -n "$prev" ] && [ "$name" != "$prev" ]; then flush; fi
    prev=$name
    block+=("$key"$'\t'"$agg")
  done < "$plan"
  flush
} > "$sql"

echo "sql_bench: $entries entry points, $(wc -l < "$plan") queries, $rows rows, each query $rounds times" >&2
start=$(date +%s)
# Ahead of the builds and tests that may share the machine, where allowed.
nice_cmd=()
if [ "$(id -u)" = 0 ]; then nice_cmd=(nice -n -10); fi
( cd "$work" && "${nice_cmd[@]}" isql-fb -q -ch UTF8 -i bench.sql ) > "$work/isql.out" 2>&1 || true
echo "sql_bench: ran for $(( $(date +%s) - start )) s; isql output in $work/isql.out" >&2

# "key<TAB>seconds" for every run, "key<TAB>ERROR" for a failed one.
runs="$work/runs.tsv"
awk '
  /^Elapsed time=/ { elapsed = $3 }
  /^Statement failed/ { failed = 1 }
  /KXMARK / {
    line = $0; sub(/^ *KXMARK /, "", line); sub(/ *$/, "", line)
    if (failed || elapsed == "") print line "\tERROR"; else print line "\t" elapsed
    elapsed = ""; failed = 0
  }' "$work/isql.out" > "$runs"

# The fastest run of each query.
results="$work/results.tsv"
{
  printf '# rows\t%s\n# rounds\t%s\n' "$rows" "$rounds"
  awk -F'\t' '
    { key = $1; if (!(key in order)) { order[key] = ++count; keys[count] = key }
      if ($2 == "ERROR") { err[key] = 1; next }
      if (!(key in best) || $2 + 0 < best[key]) best[key] = $2 + 0
      all[key] = all[key] (all[key] == "" ? "" : " ") $2 }
    END { for (i = 1; i <= count; i++) { k = keys[i]
            if (k in best) printf "%s\t%.3f\t%s\n", k, best[k], all[k]; else printf "%s\tERROR\t\n", k } }' "$runs"
} > "$results"
# The floor each entry point is compared with.
awk -F'\t' '{ print $1 "\t" $2 }' "$plan" | sed 's/|[a-z]*\t/\t/' | sort -u > "$work/floors.tsv"

chart_args=("$results" --queries "$queries" --floors "$work/floors.tsv")
if [ "$docs" = 1 ]; then
  chart_args+=(--md "$source_dir/docs/performance.md" --svg "$source_dir/docs/performance.svg")
fi
python3 "$here/perf_chart.py" "${chart_args[@]}"
if grep -q $'\tERROR' "$results"; then
  echo "sql_bench: some queries failed; see $work/isql.out" >&2
  exit 1
fi
