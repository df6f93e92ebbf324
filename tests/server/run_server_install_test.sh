#!/usr/bin/env bash
# Installs the built module into a real Firebird server and uses it over
# TCP, step by step as the README's "Installing into a Firebird server"
# tells an administrator:
#   1. cmake --install (with DESTDIR) puts KX_UDF_u8.so into the server's UDF
#      directory and the scripts into share/KX_UDF_u8/;
#   2. the server gets UdfAccess = Restrict <that directory> and is started;
#   3. the functions are declared over a localhost connection with a
#      password; declaring them again fails for each; the drop script and the
#      declarations again upgrade them;
#   4. two attachments at once call a function of every family (calls.sql),
#      each diffed against calls.out.
#
#   run_server_install_test.sh BUILD_DIR FIREBIRD_BINARY SECURITY_SQL SCRATCH_BASE
#
# The server is the package's own `firebird` binary, copied into a private
# Firebird root (tools/fb_env.sh) so that the translation file beside it is
# the one the module reads, with a firebird.conf, a security database (made
# from the package's SECURITY_SQL, with a SYSDBA password of its own) and a
# free port on 127.0.0.1 of its own.  It runs as this script's child and is
# stopped on every way out, and the scratch directory is removed: the system's
# configuration and any system-wide Firebird are never touched.
# With KX_SQL_ACCEPT=1 the first attachment's output is written to calls.out.
set -euo pipefail

build=$(cd "$1" && pwd)
server_binary=$2
security_sql=$3
scratch_base=$4
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
cmake=${CMAKE_COMMAND:-cmake}
password=kx-$$-$RANDOM

mkdir -p "$scratch_base"
work="$(cd "$scratch_base" && pwd)/install"
rm -rf "$work"
mkdir -p "$work"

server_pid=
client_pids=()
stop_server() {
  [ -n "$server_pid" ] || return 0
  kill -TERM "$server_pid" 2>/dev/null || true
  local i
  for i in $(seq 100); do
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}
cleanup() {
  local rc=$?
  local p
  for p in "${client_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_server
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT
trap 'echo "interrupted"; exit 130' INT TERM HUP
fail() {
  echo "FAILED: $*"
  if [ -s "$work/server.log" ]; then
    echo "--- server output"
    cat "$work/server.log"
  fi
  exit 1
}

# 1. Install, as a package build would: into DESTDIR, under a prefix.
prefix=/usr/local
destdir=$work/destdir
DESTDIR=$destdir "$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
# Where it went, from the install's own list of files.
installed() { grep -m1 "/$1\$" "$build/install_manifest.txt" || fail "cmake --install did not install $1"; }
udf_dir=$destdir$(dirname "$(installed KX_UDF_u8.so)")
share=$destdir$(dirname "$(installed KX_UDF_u8.sql)")
# The server refuses a linked module: the installed one must be a file.
[ -f "$udf_dir/KX_UDF_u8.so" ] && [ ! -L "$udf_dir/KX_UDF_u8.so" ] ||
  fail "KX_UDF_u8.so is not installed as a file into $udf_dir"
[ -f "$share/KX_UDF_u8.sql" ] || fail "KX_UDF_u8.sql is not installed into $share"

# 2. The server's root, configuration, security database and executable.
. "$source_dir/tools/fb_env.sh"
kx_fb_private_root "$work" "$udf_dir"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >> "$FIREBIRD/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $work/security3.fdb
EOF
{
  echo "CREATE DATABASE '$work/security3.fdb';"
  echo "INPUT '$security_sql';"
  echo "CREATE USER SYSDBA PASSWORD '$password';"
  echo "COMMIT;"
} | isql-fb -q -bail > "$work/security.log" 2>&1 || { cat "$work/security.log"; fail "the security database"; }
mkdir -p "$FIREBIRD/bin"
cp "$server_binary" "$FIREBIRD/bin/firebird"
# A translation file beside the server's executable (note the quoted $).
printf '1\006один\n2\006два\n3\006три\n' > "$FIREBIRD/bin/udf_trans_p\$1_l\$2.ktb"

# The C locale (a full stop as the decimal separator) and the default ANSI
# code page, whatever this shell has.
(cd "$work" && exec env -u KX_UDF_ANSI_CODEPAGE LC_ALL=C "$FIREBIRD/bin/firebird") > "$work/server.log" 2>&1 &
server_pid=$!
for i in $(seq 300); do
  kill -0 "$server_pid" 2>/dev/null || fail "the server exited at start-up"
  (exec 3<> "/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  [ "$i" -lt 300 ] || fail "the server does not listen on port $port"
  sleep 0.1
done

# 3. Declare the functions over TCP, as the README does (its localhost:
# with the port spelled out).  isql's exit status alone is not enough: it
# can exit 0 after an error, so its output, empty on success, is checked too.
db="localhost/$port:$work/test.fdb"
isql() { isql-fb -q -ch UTF8 -user SYSDBA -password "$password" "$@"; }
echo "CREATE DATABASE '$db' USER 'SYSDBA' PASSWORD '$password' DEFAULT CHARACTER SET UTF8;
      CREATE TABLE rendezvous (attachment BIGINT); COMMIT;" |
  isql-fb -q -bail > "$work/create.log" 2>&1 || { cat "$work/create.log"; fail "creating the database"; }
declare_script() {
  local out=$work/$(basename "$1" .sql).log
  if ! isql -i "$1" "$db" > "$out" 2>&1 || [ -s "$out" ]; then
    cat "$out"
    fail "isql-fb -i $(basename "$1")"
  fi
}
declare_script "$share/KX_UDF_u8.sql"
# Declaring them again fails for every function and changes nothing.
functions=$(grep -c '^DECLARE EXTERNAL FUNCTION' "$share/KX_UDF_u8.sql")
if isql -i "$share/KX_UDF_u8.sql" "$db" > "$work/again.log" 2>&1; then
  fail "declaring the functions twice succeeded"
fi
[ "$(grep -c 'already exists' "$work/again.log")" = "$functions" ] ||
  { cat "$work/again.log"; fail "declaring the functions twice: not $functions 'already exists' errors"; }
# The upgrade: the drop script, then the declarations anew.
[ -f "$share/KX_UDF_u8_drop.sql" ] || fail "KX_UDF_u8_drop.sql is not installed into $share"
declare_script "$share/KX_UDF_u8_drop.sql"
declare_script "$share/KX_UDF_u8.sql"

# 4. Two attachments at once.
for who in a b; do
  isql -i "$here/calls.sql" "$db" > "$work/calls_$who.out" 2>&1 &
  client_pids+=($!)
done
for p in "${client_pids[@]}"; do
  rc=0
  wait "$p" || rc=$?
  [ "$rc" = 0 ] || { cat "$work/calls_a.out" "$work/calls_b.out"; fail "isql-fb -i calls.sql exited with $rc"; }
done
client_pids=()
kill -0 "$server_pid" 2>/dev/null || fail "the server died"

if [ "${KX_SQL_ACCEPT:-0}" = 1 ]; then
  cp "$work/calls_a.out" "$here/calls.out"
  echo "accepted $here/calls.out"
fi
for who in a b; do
  diff -u --label expected --label "attachment $who" "$here/calls.out" "$work/calls_$who.out" ||
    fail "attachment $who (accept a new output with KX_SQL_ACCEPT=1)"
done

stop_server
echo "ok server.install (port $port)"
