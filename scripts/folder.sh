# Sourced by the scripts that work on a program folder (dbshell, backup,
# restore, sqlite-to-pg): where the folder is, which database it names, and
# the collation extension that the sqlite3 shell needs for VQ Store's text.
# The caller sets ROOT (the source tree) and ME (its name, for messages).

vq_die() { echo "$ME: $*" >&2; exit 1; }

# The program's own rule: VQSTORE_HOME, else the user's data folder.
vq_program_folder() {
  printf '%s' "${VQSTORE_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/vqstore}"
}

# vq_connection FOLDER: sets CONN (the file), KIND and ATTRS from its line.
vq_connection() {
  CONN="$(find "$1" -maxdepth 1 -type f -iname 'vqconn.txt' 2>/dev/null | head -n 1)"
  [ -n "$CONN" ] || vq_die "no connection file (VQCONN.txt) in $1"
  local line rest
  line="$(head -n 1 "$CONN" | tr -d '\r')"
  ATTRS="${line%%||*}"
  rest="${line#*||}"
  KIND="$(printf '%s' "${rest%%||*}" | tr -d ' ' | tr '[:lower:]' '[:upper:]')"
}

# vq_attribute NAME...: the first of the named attributes of ATTRS.
vq_attribute() {
  local part name value want
  IFS=';' read -r -a _parts <<<"$ATTRS"
  for want in "$@"; do
    for part in "${_parts[@]}"; do
      name="$(printf '%s' "${part%%=*}" | tr '[:upper:]' '[:lower:]' | sed 's/^ *//; s/ *$//')"
      value="$(printf '%s' "${part#*=}" | sed 's/^ *//; s/ *$//')"
      if [ "$name" = "$want" ]; then printf '%s' "$value"; return; fi
    done
  done
}

# vq_sqlite_file FOLDER: the SQLite database its connection file names.
vq_sqlite_file() {
  vq_connection "$1"
  [ "$KIND" = "SQLITE" ] || vq_die "$CONN names a $KIND database, not SQLite"
  local db
  db="$(vq_attribute dbq database "data source")"
  [ -n "$db" ] || vq_die "$CONN names no database file"
  case "$db" in /*) ;; *) db="$1/$db" ;; esac
  printf '%s' "$db"
}

# Sets EXT to the collation extension: the one installed beside the scripts
# (a package), else the build tree's, built when the tree is there.
vq_extension() {
  command -v sqlite3 >/dev/null || vq_die "the sqlite3 shell is not installed (apt-get install sqlite3)"
  if [ -n "${VQTEXT_EXTENSION:-}" ]; then
    EXT="$VQTEXT_EXTENSION"
  elif [ -f "$ROOT/vqtext.so" ]; then
    EXT="$ROOT/vqtext.so"
  else
    EXT="$ROOT/build/vqtext.so"
    if [ ! -f "$EXT" ] && [ -f "$ROOT/build/build.ninja" ]; then
      cmake --build "$ROOT/build" --target vqtext >/dev/null
    fi
    # A source tree without a build on a desk that has the package installed.
    if [ ! -f "$EXT" ]; then
      local installed
      installed="$(ls /usr/lib/vqstore/vqtext.so /usr/local/lib/vqstore/vqtext.so /opt/vqstore/lib/vqstore/vqtext.so 2>/dev/null | head -n 1 || true)"
      [ -z "$installed" ] || EXT="$installed"
    fi
  fi
  [ -f "$EXT" ] || vq_die "$EXT is missing; build it with scripts/setup vqtext (or install the vqstore package)"
}
