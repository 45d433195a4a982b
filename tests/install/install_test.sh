#!/bin/sh
# Installs a built tree into a temporary prefix and uninstalls it again, as
# `make install` and `make uninstall` do, and runs the installed tessary-cli
# through its link on the examples.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR VERSION
set -eu
src=$1
build=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix"  # a space, as in a home folder of "Jane Doe"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every file and link under the prefix, a link with its target.
contents() {
  [ -d "$prefix" ] || return 0
  (cd "$prefix" && find . -type l -printf '%p -> %l\n' -o ! -type d -printf '%p\n' | sort)
}

echo "A fresh install, every file in its place"
"$src/scripts/install.sh" "$build" "$prefix" >"$work/log"
[ "$(contents)" = "./bin/tessary -> ../lib/tessary/tessary
./bin/tessary-cli -> ../lib/tessary/tessary-cli
./lib/tessary/AnnotatedTempGrammar.txt
./lib/tessary/installed-files.txt
./lib/tessary/tessary
./lib/tessary/tessary-cli
./share/applications/tessary.desktop
./share/icons/hicolor/scalable/apps/tessary.svg
./share/man/man1/tessary-cli.1
./share/man/man1/tessary.1" ] || fail "installed: $(contents)"
cmp "$prefix/lib/tessary/AnnotatedTempGrammar.txt" "$src/examples/AnnotatedTempGrammar.txt"
cmp "$prefix/share/icons/hicolor/scalable/apps/tessary.svg" "$src/data/tessary.svg"

echo "The desktop entry is valid and starts the window by its full path"
desktop-file-validate "$prefix/share/applications/tessary.desktop"
grep -qxF "Exec=\"$prefix/bin/tessary\"" "$prefix/share/applications/tessary.desktop" ||
  fail "Exec: $(grep Exec "$prefix/share/applications/tessary.desktop")"

echo "The man pages carry the project's version"
for page in tessary tessary-cli; do
  head -1 "$prefix/share/man/man1/$page.1" | grep -qF "\"Tessary $version\"" ||
    fail "$page.1 begins $(head -1 "$prefix/share/man/man1/$page.1")"
done

echo "The installed tessary-cli, through its link, writes what the built one writes"
for tree in installed built; do
  cp -R "$src/examples" "$work/$tree"
done
cli() { (cd "$work/$1" && "$2" --learner-folder learner --annotation-file AnnotatedTempGrammar.txt); }
cli installed "$prefix/bin/tessary-cli" >"$work/installed.out" 2>"$work/installed.err" ||
  fail "the installed tessary-cli failed: $(cat "$work/installed.err")"
cli built "$build/bin/tessary-cli" >"$work/built.out" 2>"$work/built.err"
[ "$(cat "$work/installed.out")" = "$work/installed/InterpretedAnnotatedTempGrammar.txt" ] ||
  fail "printed $(cat "$work/installed.out")"
cmp "$work/installed/InterpretedAnnotatedTempGrammar.txt" "$work/built/InterpretedAnnotatedTempGrammar.txt"
cmp "$work/installed.err" "$work/built.err"

echo "Uninstall leaves nothing behind"
"$src/scripts/uninstall.sh" "$prefix" >"$work/log"
[ -z "$(ls -A "$prefix")" ] || fail "left: $(cd "$prefix" && find . | sort)"

echo "Uninstall keeps what the user made in the program folder, and the edited example"
"$src/scripts/install.sh" "$build" "$prefix" >"$work/log"
"$prefix/bin/tessary-cli" --learner-folder "$work/built/learner" \
  --annotation-file AnnotatedTempGrammar.txt --program-folder "$prefix/lib/tessary" \
  >/dev/null 2>&1 || fail "no run in the installed program folder"
printf 'My own line\n' >>"$prefix/lib/tessary/AnnotatedTempGrammar.txt"
"$src/scripts/install.sh" "$build" "$prefix" >"$work/log"
grep -q "My own line" "$prefix/lib/tessary/AnnotatedTempGrammar.txt" ||
  fail "a second install replaced the edited example"
"$src/scripts/uninstall.sh" "$prefix" >"$work/log"
[ "$(contents)" = "./lib/tessary/AnnotatedTempGrammar.txt
./lib/tessary/InterpretedAnnotatedTempGrammar.txt" ] || fail "after uninstall: $(contents)"

echo "A second uninstall finds nothing to remove"
if "$src/scripts/uninstall.sh" "$prefix" >"$work/log" 2>&1; then
  fail "a second uninstall succeeded"
fi
echo "All passed"
