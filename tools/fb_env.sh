# Sourced by the scripts that run an embedded Firebird 3 against the built
# module.  kx_fb_private_root WORK MODULE_DIR... makes WORK/root, a private
# Firebird root directory: links to everything of the installed one but
# firebird.conf, and a firebird.conf of its own that lets the engine load UDF
# modules from the given directories alone.  It then exports FIREBIRD and
# FIREBIRD_LOCK for it.  The system's configuration is never touched.
kx_fb_private_root() {
  local work=$1
  shift
  local installed
  installed=$(dirname "$(fb_config --udfdir)")
  mkdir -p "$work/root"
  local f
  for f in "$installed"/*; do
    [ "$(basename "$f")" = firebird.conf ] || ln -sfn "$f" "$work/root/$(basename "$f")"
  done
  local IFS=';'
  printf 'UdfAccess = Restrict %s\n' "$*" > "$work/root/firebird.conf"
  export FIREBIRD="$work/root" FIREBIRD_LOCK="$work/lock" ISC_USER=SYSDBA
}
