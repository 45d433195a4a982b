#!/bin/sh
# Installs the Debian packages named as arguments that are not installed yet.
# Uses apt-get directly as root, or through sudo; otherwise says what is missing.
set -eu

missing=""
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "Missing packages:$missing. Install them (as root: apt-get install$missing) and retry." >&2
  exit 1
fi
echo "Installing:$missing"
# Through env, because sudo resets the environment it was given.
$run env DEBIAN_FRONTEND=noninteractive apt-get update -q
$run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
