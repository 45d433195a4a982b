#!/bin/sh
# Removes what scripts/install.sh installed under PREFIX, by the list it keeps
# there, and nothing else: every entry must name a file under PREFIX. A list
# that names anything outside, as a copied or moved install's does when it
# holds absolute paths, is refused and nothing is removed. What the programs
# or you put there since stays, and so does an example annotation file that
# was changed after the install.
# Usage: scripts/uninstall.sh PREFIX
set -eu
prefix=$(cd "$1" 2>/dev/null && pwd) || prefix=$1
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$prefix/lib/tessary
list=$folder/installed-files.txt
if [ ! -f "$list" ]; then
  echo "Nothing to uninstall: $list does not exist." >&2
  exit 1
fi
real_prefix=$(cd -P "$prefix" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

refuse() {
  echo "Not uninstalling from $prefix: $list $1. Nothing was removed." >&2
  exit 1
}

# Every entry is checked before anything goes.
while IFS= read -r entry || [ -n "$entry" ]; do
  case $entry in
    "") continue ;;
    "$prefix"/*) entry=${entry#"$prefix"/} ;;  # the first list format: absolute paths
    /*) refuse "names $entry, which is not under $prefix; it belongs to another install" ;;
  esac
  case /$entry/ in
    */../* | */./*) refuse "names $entry, which may lead out of $prefix" ;;
  esac
  # A folder on the way may be a link elsewhere; the file must really be here.
  if parent=$(cd -P "$prefix/$(dirname "$entry")" 2>/dev/null && pwd); then
    case $parent/ in
      "$real_prefix"/*) ;;
      *) refuse "names $entry, which lies in $parent, outside $prefix" ;;
    esac
  fi
  printf '%s\n' "$entry"
done <"$list" >"$work/entries"

removed=0
while IFS= read -r entry; do
  file=$prefix/$entry
  [ -e "$file" ] || [ -L "$file" ] || continue
  if [ "${entry##*/}" = AnnotatedTempGrammar.txt ] &&
    ! cmp -s "$file" "$root/examples/AnnotatedTempGrammar.txt"; then
    echo "Kept $file: it was changed after the install."
    continue
  fi
  rm -f "$file"
  echo "Removed $file"
  removed=$((removed + 1))
  # Folders left empty go too, up to the prefix.
  dir=${file%/*}
  while [ "$dir" != "$prefix" ] && [ "$dir" != "$folder" ] && rmdir "$dir" 2>/dev/null; do
    dir=${dir%/*}
  done
done <"$work/entries"
rm -f "$list"
if rmdir "$folder" 2>/dev/null; then
  rmdir "$prefix/lib" 2>/dev/null || true
else
  echo "Kept $folder: it holds files of your own."
fi
echo "Uninstalled from $prefix: $removed files removed."
