#!/bin/sh
# Removes what scripts/install.sh installed under PREFIX, by its list. What the
# programs wrote there since (interpreted files, LastFileOpened.txt, your own
# annotation files, the example annotation file once you edited it) stays.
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
while IFS= read -r file || [ -n "$file" ]; do
  if [ "${file##*/}" = AnnotatedTempGrammar.txt ] &&
    ! cmp -s "$file" "$root/examples/AnnotatedTempGrammar.txt"; then
    echo "Kept $file: it was changed after the install."
    continue
  fi
  rm -f "$file"
  # Folders left empty go too, up to the prefix.
  dir=${file%/*}
  while [ "$dir" != "$prefix" ] && [ "$dir" != "$folder" ] && rmdir "$dir" 2>/dev/null; do
    dir=${dir%/*}
  done
done <"$list"
rm -f "$list"
if rmdir "$folder" 2>/dev/null; then
  rmdir "$prefix/lib" 2>/dev/null || true
else
  echo "Kept $folder: it holds files of your own."
fi
echo "Uninstalled from $prefix."
