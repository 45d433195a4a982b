#!/bin/sh
# Installs a configured and built tree, with the web page that make web
# built, under PREFIX, or under DESTDIR/PREFIX when DESTDIR is set (staging:
# nothing is written outside DESTDIR). Writes nothing into the build trees,
# so anyone who can read them may install them. The
# list of what went in, relative to PREFIX, grows as each file goes in, so
# scripts/uninstall.sh can undo even an install that failed half-way.
# Usage: [DESTDIR=STAGE] scripts/install.sh BUILD_DIR PREFIX
set -eu
build=$1

absolute() {
  case $1 in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$(pwd)/$1" ;;
  esac
}
# Trailing slashes go, so that the paths CMake prints start with $dest/.
trim() {
  path=$1
  while [ "${path%/}" != "$path" ] && [ "$path" != / ]; do path=${path%/}; done
  printf '%s\n' "$path"
}

if [ -z "$2" ]; then
  echo "No folder to install into: name one, as in make install PREFIX=~/.local." >&2
  exit 1
fi
# CMake reads a backslash in a path as a folder separator, and the list of
# what went in holds one path a line.
for path in "$2" "${DESTDIR:-}"; do
  case $path in
    *\\*)
      echo "A folder with a backslash in its name cannot be installed into: $path" >&2
      exit 1
      ;;
    *"
"*)
      echo "A folder with a line break in its name cannot be installed into: $path" >&2
      exit 1
      ;;
  esac
done
# The web page goes in as make web built it, where the build tree was told
# it is; without it nothing goes in.
page=$(sed -n 's/^TESSARY_WEB_BUILD:PATH=//p' "$build/CMakeCache.txt")/tessary.html
if [ ! -f "$page" ]; then
  echo "No web page to install at $page: make web builds it (make install does so first)." >&2
  exit 1
fi
if [ -n "${DESTDIR:-}" ]; then
  # Staging names the prefix of the live system; it is never created there.
  prefix=$(trim "$(absolute "$2")")
  DESTDIR=$(trim "$(absolute "$DESTDIR")")
  export DESTDIR
else
  mkdir -p "$2"
  prefix=$(cd "$2" && pwd)
fi
dest=${DESTDIR:-}$prefix
[ "$dest" = / ] && dest=""

list=$dest/lib/tessary/installed-files.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A new install over an earlier one keeps the earlier entries, so that a file
# that this version no longer installs is still removed. Entries of the first
# list format, absolute paths, are kept where they lie under this prefix.
mkdir -p "$dest/lib/tessary"
: >"$work/list"
if [ -f "$list" ]; then
  while IFS= read -r entry || [ -n "$entry" ]; do
    case $entry in
      "$prefix"/*) printf '%s\n' "${entry#"$prefix"/}" ;;
      /* | "") ;;
      *) printf '%s\n' "$entry" ;;
    esac
  done <"$list" >"$work/list"
fi
cp "$work/list" "$list"

# Folders are not listed: the uninstall removes those it leaves empty.
record() {
  [ -d "$dest/$1" ] && [ ! -L "$dest/$1" ] && return
  grep -qxF -- "$1" "$list" || printf '%s\n' "$1" >>"$list"
}

# The two folders of the build tree with install rules. Their own install
# scripts, unlike the top one, write no manifest into the build tree.
for folder in src data; do
  {
    status=0
    cmake --install "$build/$folder" --prefix "$prefix" 2>&1 || status=$?
    echo "$status" >"$work/status"
  } | while IFS= read -r line; do
    printf '%s\n' "$line"
    case $line in
      "-- Installing: $dest/"* | "-- Up-to-date: $dest/"*) record "${line#*: "$dest"/}" ;;
    esac
  done
  if [ "$(cat "$work/status")" != 0 ]; then
    echo "The install failed; what went in is listed in $list, and" \
      "scripts/uninstall.sh $prefix removes it." >&2
    exit 1
  fi
done

if [ -n "${DESTDIR:-}" ]; then
  echo "Staged under $DESTDIR for $prefix."
else
  echo "Installed under $prefix; $prefix/bin/tessary opens the window."
fi
