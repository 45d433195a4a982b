#!/bin/sh
# `make install` and `make uninstall` by a user who did not build the trees
# (the programs' and the page's) and cannot write in them, into a prefix of
# their own. Needs root to switch users; skipped (status 77) where that is
# impossible.
# Usage: other_user_test.sh SOURCE_DIR BUILD_DIR WEB_BUILD_DIR
set -eu
src=$1
build=$2
web=$3
user=nobody

. "$src/tests/install/checks.sh"
web_page=$(built_page)
skip() {
  echo "Skipped: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "switching users needs root"
command -v runuser >/dev/null || skip "no runuser"
id "$user" >/dev/null 2>&1 || skip "no user $user"
as_user() { runuser -u "$user" -- "$@"; }
as_user test -r "$build/src/cmake_install.cmake" || skip "$user cannot read $build"
as_user test -w "$build" && skip "$user may write in $build"
as_user test -w "$web" && skip "$user may write in $web"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/own"
chown "$user" "$work/own"
prefix=$work/own/prefix
touch "$work/stamp"

echo "Another user installs the tree as it was built"
as_user make -C "$src" install BUILD="$build" PREFIX="$prefix" >"$work/log" 2>&1 ||
  fail "install as $user: $(cat "$work/log")"
[ -x "$prefix/lib/tessary/tessary" ] && [ -L "$prefix/bin/tessary-cli" ] &&
  [ -f "$prefix/share/applications/tessary.desktop" ] || fail "installed: $(find "$prefix")"
cmp "$prefix/lib/tessary/tessary-cli" "$build/bin/tessary-cli"
cmp "$prefix/share/tessary/tessary.html" "$web_page"
[ "$(stat -c %U "$prefix/lib/tessary/installed-files.txt")" = "$user" ] || fail "list not $user's"
written=$(find "$build" "$web" -newer "$work/stamp" ! -path "$build/Testing*" ! -type d)
[ -z "$written" ] || fail "written into the build tree: $written"

echo "and uninstalls it again"
as_user make -C "$src" uninstall PREFIX="$prefix" >"$work/log" 2>&1 ||
  fail "uninstall as $user: $(cat "$work/log")"
[ -z "$(ls -A "$prefix")" ] || fail "left: $(find "$prefix")"
echo "All passed"
