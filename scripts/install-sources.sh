#!/bin/sh
# Fetches into a folder the Debian sources of the installed packages named
# after it, at the installed versions, each unpacked once: the page builds its
# own copies of libraries that Debian ships only for this machine, from the
# same sources. Where the installed version's source cannot be fetched, the
# newest other Debian revision of the same upstream version is taken, and
# said so. apt-get source needs a deb-src entry; where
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

# The upstream part of a Debian version: no epoch, no Debian revision.
upstream_of() {
  upstream=${1#*:}
  echo "${upstream%-*}"
}

# The other Debian versions of a source package that apt knows, of the same
# upstream version as the one given, newest first.
same_upstream() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -u -V -r | while read -r other; do
    [ "$other" != "$2" ] && [ "$(upstream_of "$other")" = "$(upstream_of "$2")" ] && echo "$other"
  done
}

mkdir -p "$folder"
cd "$folder"
for package in "$@"; do
  source=$(dpkg-query -W -f='${source:Package}' "$package")
  version=$(dpkg-query -W -f='${source:Version}' "$package")
  [ -d "$source-$(upstream_of "$version")" ] && continue
  apt-get source -q "$source=$version" && continue
  # A mirror may list a security update's source and still not serve it.
  # The same upstream code under another Debian revision builds the same
  # library for the page.
  fetched=""
  for other in $(same_upstream "$source" "$version"); do
    echo "The source of $source $version could not be fetched; taking $source $other, of the same upstream version."
    if apt-get source -q "$source=$other"; then
      fetched=$other
      break
    fi
  done
  if [ -z "$fetched" ]; then
    echo "No source of $source $(upstream_of "$version") could be fetched from the apt sources." >&2
    exit 1
  fi
  echo "Took the source of $source $fetched for the installed $version."
done
