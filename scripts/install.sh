#!/bin/sh
# Installs a configured and built tree under PREFIX, and keeps the list of
# what it installed in the program folder, for scripts/uninstall.sh.
# Usage: scripts/install.sh BUILD_DIR PREFIX
set -eu
build=$1
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
cmake --install "$build" --prefix "$prefix"
# The build folder's own list is rewritten by every install from it, into any prefix.
cp "$build/install_manifest.txt" "$prefix/lib/tessary/installed-files.txt"
echo "Installed under $prefix; $prefix/bin/tessary opens the window."
