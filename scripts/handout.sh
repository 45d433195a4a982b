#!/bin/sh
# Copies the files named after FOLDER into FOLDER, with their SHA-256 sums in
# FOLDER/SHA256SUMS, which `sha256sum -c SHA256SUMS` checks there. What an
# earlier handout put in FOLDER (the files its SHA256SUMS names) goes first,
# so the folder holds this handout alone; a file there that no handout put in
# stops it, and nothing changes.
# Usage: scripts/handout.sh FOLDER FILE...
set -eu
folder=$1
shift

for file in "$@"; do
  if [ ! -f "$file" ]; then
    echo "Nothing to hand out at $file." >&2
    exit 1
  fi
done
mkdir -p "$folder"
# Each line of SHA256SUMS: the sum, two characters, the file's name.
earlier=$(if [ -f "$folder/SHA256SUMS" ]; then cut -c67- "$folder/SHA256SUMS"; fi)
others=$(cd "$folder" && for name in * .*; do
  case $name in . | .. | SHA256SUMS) continue ;; esac
  [ -e "$name" ] || continue
  printf '%s\n' "$earlier" | grep -qxF -- "$name" || printf '  %s\n' "$name"
done)
if [ -n "$others" ]; then
  printf '%s\n' "Nothing was handed out: $folder holds files that no handout put there:" "$others" \
    "Move them elsewhere and try again." >&2
  exit 1
fi
printf '%s\n' "$earlier" | while IFS= read -r name; do
  [ -z "$name" ] || rm -f "$folder/$name"
done
rm -f "$folder/SHA256SUMS"

for file in "$@"; do
  cp "$file" "$folder/"
done
# The sums last, so that a folder with SHA256SUMS holds the whole handout.
(
  cd "$folder"
  for file in "$@"; do
    shift
    set -- "$@" "${file##*/}"
  done
  sha256sum -- "$@" >SHA256SUMS.part
  mv SHA256SUMS.part SHA256SUMS
)
echo "Ready to hand on, in $folder:"
cat "$folder/SHA256SUMS"
