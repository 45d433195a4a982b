#!/bin/sh
# Deletes the build folders named as arguments. A copy run from the build
# keeps the user's annotation files, outputs and records in BUILD/bin beside
# itself: while any folder's bin holds a file that the build did not make,
# nothing is deleted and those files are listed, unless TESSARY_FORCE=1 asks
# for them to go too. The build makes only executables there, and a copy of
# the example annotation file, which counts as the user's once it changed.
# Usage: [TESSARY_FORCE=1] scripts/distclean.sh BUILD_DIR...
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in "$@"; do
  [ -d "$folder/bin" ] || continue
  find "$folder/bin" -mindepth 1 -maxdepth 1 | sort | while IFS= read -r file; do
    if [ -f "$file" ] && [ ! -L "$file" ]; then
      [ -x "$file" ] && continue
      [ "${file##*/}" = AnnotatedTempGrammar.txt ] &&
        cmp -s "$file" "$root/examples/AnnotatedTempGrammar.txt" && continue
    fi
    printf '  %s\n' "$file"
  done
done >"$work/yours"

if [ -s "$work/yours" ] && [ "${TESSARY_FORCE:-}" != 1 ]; then
  {
    echo "Nothing was deleted: the build did not make these files, which may be yours:"
    cat "$work/yours"
    echo "Move what you want to keep, or run make distclean FORCE=1 to delete them too."
  } >&2
  exit 1
fi
for folder in "$@"; do
  rm -rf "$folder"
done
