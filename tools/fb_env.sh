# Sourced by the scripts that run an embedded Firebird 3 against the built
# module.  kx_fb_private_root WORK MODULE_DIR... makes WORK/root, a private
# Firebird root directory: links to everything of the installed one but
# firebird.conf and intl/, a firebird.conf of its own that lets the engine
# load UDF modules from the given directories alone, and copies of intl/'s
# files.  The engine refuses a character-set module reached through a link
# as it refuses a linked UDF module ("CHARACTER SET WIN1251 is not
# installed"), so intl/ is a directory of its own holding a copy of the
# module and, with it, of fbintl.conf (on Debian a link into /etc, copied
# as its content).  It then exports FIREBIRD and FIREBIRD_LOCK for it.  The
# system's configuration is never touched.
kx_fb_private_root() {
  local work=$1
  shift
  local installed
  installed=$(dirname "$(fb_config --udfdir)")
  mkdir -p "$work/root"
  local f name
  for f in "$installed"/*; do
    name=$(basename "$f")
    case "$name" in
      firebird.conf) ;;
      intl)
        rm -rf "$work/root/intl"
        mkdir -p "$work/root/intl"
        cp -L "$f"/* "$work/root/intl/" ;;
      *) ln -sfn "$f" "$work/root/$name" ;;
    esac
  done
  local IFS=';'
  printf 'UdfAccess = Restrict %s\n' "$*" > "$work/root/firebird.conf"
  export FIREBIRD="$work/root" FIREBIRD_LOCK="$work/lock" ISC_USER=SYSDBA
}
