#!/usr/bin/env bash
# Runs the load client against an embedded Firebird 3 with the built module.
#
#   run_load_test.sh MODULE_DIR LOAD_CLIENT SCRATCH_BASE SECONDS [THREADS]
#
# The engine gets a private root (as for the SQL tests: links to the
# installed one and a firebird.conf that allows UDF modules from MODULE_DIR
# alone), a scratch UTF8 database with the 38 functions declared, and a copy
# of the client in the scratch directory with a translation file beside it,
# since the module reads translation files from its host's directory.
set -euo pipefail

module_dir=$(cd "$1" && pwd)
client=$2
scratch_base=$3
seconds=$4
threads=${5:-16}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

mkdir -p "$scratch_base"
work="$(cd "$scratch_base" && pwd)/load"
rm -rf "$work"
mkdir -p "$work"
. "$source_dir/tools/fb_env.sh"
kx_fb_private_root "$work" "$module_dir"
cp "$client" "$work/load_client"
printf '1\006one\n2\006two\n3\006\321\202\321\200\320\270\n' > "$work/udf_trans_p\$1_l\$2.ktb"

{
  echo "CREATE DATABASE '$work/load.fdb' DEFAULT CHARACTER SET UTF8;"
  echo "SET BAIL ON;"
  # The long declarations, so that the hostile texts of 8191 characters
  # reach the module rather than stop at the server's length check.
  echo "INPUT '$source_dir/sql/KX_UDF_u8_long.sql';"
  echo "COMMIT;"
} > "$work/create.sql"
isql-fb -q -ch UTF8 -i "$work/create.sql" > "$work/create.out" 2>&1 || { cat "$work/create.out"; exit 1; }

# The C locale: a full stop as the decimal separator and no thousands
# separator, as the probes expect.
cd "$work"
LC_ALL=C ./load_client "$work/load.fdb" "$seconds" "$threads"
