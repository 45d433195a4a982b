#!/bin/sh
# Fetches into a folder the Debian sources of the installed packages named
# after it, at the installed versions, each unpacked once: the page builds its
# own copies of libraries that Debian ships only for this machine, from the
# same sources. apt-get source needs a deb-src entry; where
# the system has none, one is added for each mirror and suite it already
# installs packages from (the same files, with Types: deb-src), once.
#   install-sources.sh FOLDER INSTALLED-PACKAGE...
set -eu

folder=$1
shift
entries=/etc/apt/sources.list.d/tessary-deb-src.sources

has_deb_src() {
  grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

if [ "$(id -u)" -eq 0 ]; then run=""; else run="sudo"; fi

if ! has_deb_src; then
  echo "Adding deb-src entries for the system's own mirrors: $entries"
  tmp=$(mktemp)
  # One-line entries: each "deb URI SUITE COMPONENTS" gives a deb-src twin.
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/Types: deb-src\1/p' "$list" | while read -r _ _ uri suite components; do
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$components"
    done >>"$tmp"
  done
  # deb822 stanzas of Types: deb, copied with deb-src in its place.
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    [ "$list" = "$entries" ] && continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled: *no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$list" >>"$tmp"
  done
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    echo "No Debian mirror found in the apt sources to take deb-src entries from." >&2
    exit 1
  fi
  $run install -m 644 "$tmp" "$entries"
  rm -f "$tmp"
  $run env DEBIAN_FRONTEND=noninteractive apt-get update -q
fi

mkdir -p "$folder"
cd "$folder"
for package in "$@"; do
  source=$(dpkg-query -W -f='${source:Package}' "$package")
  version=$(dpkg-query -W -f='${source:Version}' "$package")
  upstream=${version#*:}
  upstream=${upstream%-*}
  [ -d "$source-$upstream" ] && continue
  apt-get source -q "$source=$version"
done
