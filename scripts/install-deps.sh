#!/bin/sh
# Installs the Debian packages named as arguments that are not installed yet.
# Uses apt-get directly as root, or through sudo; otherwise says what is missing.
# With --check it installs nothing: it names what is missing and fails.
# Usage: scripts/install-deps.sh [--check] PACKAGE...
set -eu

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
  # Without dpkg there is nothing to ask; the build's own errors will tell.
  command -v dpkg-query >/dev/null 2>&1 || exit 0
fi
missing=""
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0
if $check; then
  echo "Missing packages:$missing. Run ./setup (or make deps) first: it installs what the build needs." >&2
  exit 1
fi

advice="Install them (as root: apt-get install$missing) and retry."
if ! command -v apt-get >/dev/null 2>&1; then
  echo "Missing packages:$missing, and no apt-get here: this needs Debian 12. $advice" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "Missing packages:$missing, and no sudo to install them. $advice" >&2
  exit 1
fi
echo "Installing:$missing"
# Through env, because sudo resets the environment it was given.
if ! $run env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
  ! $run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing; then
  echo "Could not install:$missing. $advice" >&2
  exit 1
fi
