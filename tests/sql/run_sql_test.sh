#!/usr/bin/env bash
# Runs one SQL test against an embedded Firebird 3 and diffs its output,
# byte for byte, with the expected output beside it (NAME.out).
#
#   run_sql_test.sh MODULE_DIR TEST.sql SCRATCH_BASE
#
# The server gets a private root directory (FIREBIRD, tools/fb_env.sh):
# links to the installed one, copies of its character-set module, and a
# firebird.conf of its own that lets it load UDF modules from MODULE_DIR
# alone.  The system's configuration is never touched.  A copy of isql-fb
# in the scratch directory is the host process, so translation files put
# beside it are the ones the module loads.
#
# Lines at the top of the test set it up:
#   -- env: NAME=VALUE          in the environment of isql-fb
#   -- file: SRC [DEST]         copy tests/sql/SRC beside isql-fb (as DEST)
#   -- locale: NAME             skip the test unless the locale is installed
#                               (fail it with KX_REQUIRE_TEST_DEPS=1, as the
#                               presets and CI set it)
#   -- charset: NAME            the database's default character set (UTF8)
#   -- script: long             declare from sql/KX_UDF_u8_long.sql instead of
#                               the default sql/KX_UDF_u8.sql
# With KX_SQL_ACCEPT=1 the output is written to NAME.out instead of compared.
set -euo pipefail

module_dir=$(cd "$1" && pwd)
test_sql=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
scratch_base=$3
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
name=$(basename "$test_sql" .sql)
expected="${test_sql%.sql}.out"

mkdir -p "$scratch_base"
work="$(cd "$scratch_base" && pwd)/$name"
rm -rf "$work"
mkdir -p "$work"
. "$source_dir/tools/fb_env.sh"
kx_fb_private_root "$work" "$module_dir"
cp "$(command -v isql-fb)" "$work/isql-fb"

env_args=()
charset=UTF8
script=KX_UDF_u8.sql
while IFS= read -r line; do
  case "$line" in
    "-- env: "*) env_args+=("${line#-- env: }") ;;
    "-- file: "*)
      set -- ${line#-- file: }
      cp "$here/$1" "$work/${2:-$(basename "$1")}" ;;
    "-- locale: "*)
      want=${line#-- locale: }
      norm=$(echo "$want" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
      if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | grep -qx "$norm"; then
        if [ "${KX_REQUIRE_TEST_DEPS:-0}" = 1 ]; then
          echo "FAILED: $name: locale $want is not installed, and KX_REQUIRE_TEST_DEPS is on (tools/install_deps.sh generates it)"
          exit 1
        fi
        echo "SKIPPED: locale $want is not installed (tools/install_deps.sh generates it)"
        exit 77
      fi ;;
    "-- charset: "*) charset=${line#-- charset: } ;;
    "-- script: long") script=KX_UDF_u8_long.sql ;;
    "-- script: "*) echo "unknown script: $line" >&2; exit 2 ;;
    "--"*|"") ;;
    *) break ;;
  esac
done < "$test_sql"

{
  echo "CREATE DATABASE '$work/test.fdb' DEFAULT CHARACTER SET $charset;"
  echo "SET BAIL ON;"
  echo "INPUT '$source_dir/sql/$script';"
  echo "COMMIT;"
  echo "SET BAIL OFF;"
  echo "SET ECHO ON;"
  echo "INPUT '$test_sql';"
} > "$work/driver.sql"

actual="$work/actual.out"
( cd "$work" && env "${env_args[@]}" ./isql-fb -q -ch UTF8 -i driver.sql ) > "$actual" 2>&1 || true
# The scratch path differs from run to run: show it as a fixed word.
sed -i -e "s#$work#SCRATCH#g" -e "s#$source_dir#SOURCE#g" "$actual"

if [ "${KX_SQL_ACCEPT:-0}" = 1 ]; then
  cp "$actual" "$expected"
  echo "accepted $expected"
  exit 0
fi
if ! diff -u --label expected --label actual "$expected" "$actual"; then
  echo "FAILED: $name (accept a new output with KX_SQL_ACCEPT=1)"
  exit 1
fi
echo "ok $name"
