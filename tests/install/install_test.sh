#!/bin/sh
# Installs a built tree into temporary prefixes and uninstalls it again, as
# `make install` and `make uninstall` do: the files and the list, the desktop
# entry, the installed tessary-cli against the built one, the installed
# window's workspace, the web page, copied and moved installs, staging under
# DESTDIR, an install that fails half-way, and an install by a user who did
# not build the tree.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR VERSION WEB_BUILD_DIR
set -eu
src=$1
build=$2
version=$3
web=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix"  # a space, as in a home folder of "Jane Doe"

. "$src/tests/install/checks.sh"
web_page=$(built_page)

# Every file and link under $1 (default the prefix), a link with its target.
contents() {
  dir=${1:-$prefix}
  [ -d "$dir" ] || return 0
  (cd "$dir" && find . -type l -printf '%p -> %l\n' -o ! -type d -printf '%p\n' | sort)
}

installed="./bin/tessary -> ../lib/tessary/tessary
./bin/tessary-cli -> ../lib/tessary/tessary-cli
./lib/tessary/installed-copy
./lib/tessary/installed-files.txt
./lib/tessary/tessary
./lib/tessary/tessary-cli
./share/applications/tessary.desktop
./share/doc/tessary/changelog.gz
./share/doc/tessary/copyright
./share/icons/hicolor/scalable/apps/tessary.svg
./share/man/man1/tessary-cli.1.gz
./share/man/man1/tessary.1.gz
./share/tessary/AnnotatedTempGrammar.txt
./share/tessary/examples/learner/grammar.txt
./share/tessary/examples/learner/parameters.params
./share/tessary/examples/learner/programtrace.txt
./share/tessary/tessary.html"

# The list names every installed file but itself, relative to the prefix.
listed() {
  sed -n 's|^\./||p' <<EOF2 | grep -v -e '^lib/tessary/installed-files.txt$' | sed 's| -> .*||' | sort
$installed
EOF2
}

install() { "$src/scripts/install.sh" "$build" "$@" >"$work/log" 2>&1 || fail "install: $(cat "$work/log")"; }
uninstall() { "$src/scripts/uninstall.sh" "$@" >"$work/log" 2>&1 || fail "uninstall: $(cat "$work/log")"; }

# Files written into the build trees since the stamp; ctest's own log aside.
touch "$work/stamp"
written_into_build() { find "$build" "$web" -newer "$work/stamp" ! -path "$build/Testing*" ! -type d; }

echo "A fresh install, every file in its place, listed relative to the prefix"
install "$prefix"
[ "$(contents)" = "$installed" ] || fail "installed: $(contents)"
cmp "$prefix/share/tessary/AnnotatedTempGrammar.txt" "$src/examples/AnnotatedTempGrammar.txt"
cmp "$prefix/share/icons/hicolor/scalable/apps/tessary.svg" "$src/data/tessary.svg"
diff -r "$prefix/share/tessary/examples/learner" "$src/examples/learner"
cmp "$prefix/share/tessary/tessary.html" "$web_page"
[ "$(sort "$prefix/lib/tessary/installed-files.txt")" = "$(listed)" ] ||
  fail "list: $(cat "$prefix/lib/tessary/installed-files.txt")"

echo "Nothing was written into the build tree"
[ -z "$(written_into_build)" ] || fail "written into the build tree: $(written_into_build)"

echo "The desktop entry is valid and starts the window by its full path"
entry="$prefix/share/applications/tessary.desktop"
desktop-file-validate "$entry"
grep -qxF "Exec=\"$prefix/bin/tessary\"" "$entry" || fail "Exec: $(grep Exec "$entry")"
grep -qxF "TryExec=$prefix/bin/tessary" "$entry" || fail "TryExec: $(grep TryExec "$entry")"

echo "The man pages carry the project's version and render cleanly"
for page in tessary tessary-cli; do
  first=$(zcat "$prefix/share/man/man1/$page.1.gz" | head -1)
  printf '%s\n' "$first" | grep -qF "\"Tessary $version\"" || fail "$page.1 begins $first"
  renders_cleanly "$prefix/share/man/man1/$page.1.gz"
done

echo "The installed tessary-cli, through its link, writes what the built one writes"
same_as_built installed "$prefix/bin/tessary-cli"
[ "$(cat "$work/installed.out")" = "$work/installed/InterpretedAnnotatedTempGrammar.txt" ] ||
  fail "printed $(cat "$work/installed.out")"

# Starts the installed window with the environment given, waits until $1
# exists or $2 tenths of a second have passed, and closes it.
start_window() {
  until_file=$1
  tries=$2
  shift 2
  env QT_QPA_PLATFORM=offscreen "$@" "$prefix/bin/tessary" >"$work/window.log" 2>&1 &
  window=$!
  while [ ! -e "$until_file" ] && [ "$tries" -gt 0 ] && kill -0 $window 2>/dev/null; do
    sleep 0.1
    tries=$((tries - 1))
  done
  kill $window 2>/dev/null || true
  wait $window 2>/dev/null || true
}
start_window_until() {
  start_window "$1" 100 HOME="$work/home" TESSARY_HOME="$2"
  [ -e "$1" ] || fail "the window made no $1: $(cat "$work/window.log")"
}

echo "The installed window works in ~/Tessary, made on its first start with the example in it"
mkdir "$work/home"
start_window_until "$work/home/Tessary/AnnotatedTempGrammar.txt" ""
cmp "$work/home/Tessary/AnnotatedTempGrammar.txt" "$src/examples/AnnotatedTempGrammar.txt"
[ "$(ls -A "$work/home/Tessary")" = AnnotatedTempGrammar.txt ] || fail "in ~/Tessary: $(ls -A "$work/home/Tessary")"

echo "TESSARY_HOME names the workspace, and a missing one is made, parents and all"
start_window_until "$work/elsewhere/my work/AnnotatedTempGrammar.txt" "$work/elsewhere/my work"
cmp "$work/elsewhere/my work/AnnotatedTempGrammar.txt" "$src/examples/AnnotatedTempGrammar.txt"

echo "A later start overwrites nothing in the workspace"
printf 'My own line\n' >"$work/home/Tessary/AnnotatedTempGrammar.txt"
printf 'x\n' >"$work/home/Tessary/LastFileOpened.txt"
start_window "$work/never" 15 HOME="$work/home" TESSARY_HOME=
[ "$(cat "$work/home/Tessary/AnnotatedTempGrammar.txt")" = "My own line" ] ||
  fail "the edited example was replaced"

echo "Uninstall removes every listed file, says so, and leaves nothing behind"
"$src/scripts/uninstall.sh" "$prefix" >"$work/log"
[ -z "$(ls -A "$prefix")" ] || fail "left: $(cd "$prefix" && find . | sort)"
grep -qxF "Removed $prefix/lib/tessary/tessary" "$work/log" || fail "said: $(cat "$work/log")"
[ "$(grep -c '^Removed ' "$work/log")" = "$(listed | wc -l)" ] || fail "said: $(cat "$work/log")"

echo "Install and uninstall leave the workspace alone"
[ "$(cat "$work/home/Tessary/AnnotatedTempGrammar.txt")" = "My own line" ] ||
  fail "the workspace changed"

echo "Uninstalling a copy removes the copy's files and none of the original's"
install "$prefix"
cp -a "$prefix" "$work/copy"
uninstall "$work/copy"
[ -z "$(ls -A "$work/copy")" ] || fail "copy left: $(contents "$work/copy")"
[ "$(contents)" = "$installed" ] || fail "original after the copy's uninstall: $(contents)"

echo "A moved install uninstalls from where it is now"
mv "$prefix" "$work/moved"
uninstall "$work/moved"
[ -z "$(ls -A "$work/moved")" ] || fail "moved left: $(contents "$work/moved")"

echo "A list that names files outside its prefix is refused and nothing is removed"
for bad in "$work/other/lib/tessary/tessary" "../../other/lib/tessary/tessary" \
  "lib/../../other/file"; do
  install "$prefix"
  printf '%s\n' "$bad" >>"$prefix/lib/tessary/installed-files.txt"
  mkdir -p "$work/other/lib/tessary" && : >"$work/other/lib/tessary/tessary" && : >"$work/other/file"
  before=$(contents)
  if "$src/scripts/uninstall.sh" "$prefix" >"$work/log" 2>&1; then fail "uninstalled with $bad"; fi
  grep -qF "Nothing was removed" "$work/log" || fail "said: $(cat "$work/log")"
  [ "$(contents)" = "$before" ] || fail "removed with $bad: $(contents)"
  [ -e "$work/other/lib/tessary/tessary" ] && [ -e "$work/other/file" ] || fail "removed outside"
  rm -rf "$prefix"
done

echo "A folder on the way that links elsewhere is refused"
install "$prefix"
mkdir -p "$work/other/share/man/man1"
: >"$work/other/share/man/man1/tessary.1"
rm -rf "$prefix/share/man"
ln -s "$work/other/share/man" "$prefix/share/man"
if "$src/scripts/uninstall.sh" "$prefix" >"$work/log" 2>&1; then fail "uninstalled through a link"; fi
[ -e "$work/other/share/man/man1/tessary.1" ] || fail "removed through a link"
rm -rf "$prefix"

echo "The first list format, absolute paths under this prefix, still uninstalls"
install "$prefix"
sed -i "s|^|$prefix/|" "$prefix/lib/tessary/installed-files.txt"
uninstall "$prefix"
[ -z "$(ls -A "$prefix")" ] || fail "left: $(contents)"

echo "DESTDIR stages everything under it and nothing on the live system"
DESTDIR="$work/stage" "$src/scripts/install.sh" "$build" "$work/live/opt/x" >"$work/log" 2>&1 ||
  fail "staging: $(cat "$work/log")"
[ ! -e "$work/live" ] || fail "written to the live system: $(find "$work/live")"
[ "$(contents "$work/stage$work/live/opt/x")" = "$installed" ] ||
  fail "staged: $(contents "$work/stage$work/live/opt/x")"
grep -qxF "Exec=\"$work/live/opt/x/bin/tessary\"" "$work/stage$work/live/opt/x/share/applications/tessary.desktop" ||
  fail "staged Exec: $(grep Exec "$work/stage$work/live/opt/x/share/applications/tessary.desktop")"

echo "An install that fails half-way leaves a list that undoes it"
mkdir -p "$prefix"
: >"$prefix/share"  # a file where the folder should be: the man pages cannot go in
if "$src/scripts/install.sh" "$build" "$prefix" >"$work/log" 2>&1; then fail "installed over a file"; fi
grep -qx "lib/tessary/tessary" "$prefix/lib/tessary/installed-files.txt" ||
  fail "list: $(cat "$prefix/lib/tessary/installed-files.txt")"
uninstall "$prefix"
[ "$(contents)" = "./share" ] || fail "after undoing: $(contents)"
rm -rf "$prefix"

echo "A % and the characters a desktop entry quotes, in the prefix"
odd="$work/50%off \"q\" \`b\` \$d"
install "$odd"
desktop-file-validate "$odd/share/applications/tessary.desktop"
# In the file a backslash of the quoting is itself escaped: \\" stands for \".
exec_line=$(printf 'Exec="%s/50%%%%off \\\\"q\\\\" \\\\`b\\\\` \\\\$d/bin/tessary"' "$work")
grep -qxF "$exec_line" "$odd/share/applications/tessary.desktop" ||
  fail "Exec: $(grep Exec "$odd/share/applications/tessary.desktop"), not $exec_line"
grep -qxF "TryExec=$odd/bin/tessary" "$odd/share/applications/tessary.desktop" ||
  fail "TryExec: $(grep TryExec "$odd/share/applications/tessary.desktop")"
uninstall "$odd"

echo "Without the page built, the install says so and writes nothing"
mkdir "$work/unbuilt"
sed "s|^TESSARY_WEB_BUILD:PATH=.*|TESSARY_WEB_BUILD:PATH=$work/no page|" "$build/CMakeCache.txt" \
  >"$work/unbuilt/CMakeCache.txt"
if "$src/scripts/install.sh" "$work/unbuilt" "$prefix" >"$work/log" 2>&1; then
  fail "installed without the page"
fi
grep -qxF "No web page to install at $work/no page/tessary.html: make web builds it (make install does so first)." \
  "$work/log" || fail "said: $(cat "$work/log")"
[ ! -e "$prefix" ] || fail "written: $(contents)"

echo "A prefix or DESTDIR with a backslash or a line break is refused before anything is written"
for bad in "$work/back\\slash" "$work/line
break"; do
  if "$src/scripts/install.sh" "$build" "$bad" >"$work/log" 2>&1; then fail "installed into $bad"; fi
  grep -qF "cannot be installed into" "$work/log" || fail "said: $(cat "$work/log")"
  if DESTDIR="$bad" "$src/scripts/install.sh" "$build" "$work/x" >"$work/log" 2>&1; then
    fail "staged under $bad"
  fi
  grep -qF "cannot be installed into" "$work/log" || fail "said: $(cat "$work/log")"
done
[ ! -e "$work/back" ] && [ ! -e "$work/back\\slash" ] && [ ! -e "$work/line" ] && [ ! -e "$work/x" ] ||
  fail "written: $(ls "$work")"

echo "Still nothing written into the build tree"
[ -z "$(written_into_build)" ] || fail "written into the build tree: $(written_into_build)"
# make, as a user runs it: nothing of an outer make's flags or variables.
run_make() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$src" BUILD="$build" "$@"; }

echo "make install and make uninstall take PREFIX and DESTDIR as named and run nothing in them"
for odd in "$work/a\`touch $work/ran\`b" "$work/a\$(touch $work/ran)b" "$work/a\$\$(touch $work/ran)b" \
  "$work/a\$(shell touch $work/ran)b" "$work/q\"uo'te d"; do
  run_make install PREFIX="$odd" >"$work/log" 2>&1 || fail "make install into $odd: $(cat "$work/log")"
  [ ! -e "$work/ran" ] || fail "make install ran a command in $odd"
  [ "$(contents "$odd")" = "$installed" ] || fail "installed into $odd: $(ls -A "$work")"
  grep -qxF "TryExec=$odd/bin/tessary" "$odd/share/applications/tessary.desktop" ||
    fail "TryExec: $(grep TryExec "$odd/share/applications/tessary.desktop")"
  run_make uninstall PREFIX="$odd" >"$work/log" 2>&1 || fail "make uninstall from $odd: $(cat "$work/log")"
  [ ! -e "$work/ran" ] || fail "make uninstall ran a command in $odd"
  [ -z "$(ls -A "$odd")" ] || fail "left in $odd: $(contents "$odd")"
  rm -rf "$odd"
done
stage="$work/s\`touch $work/ran\`\$(touch $work/ran)\$(shell touch $work/ran)\"'d"
run_make install DESTDIR="$stage" PREFIX="$work/live" >"$work/log" 2>&1 ||
  fail "make install DESTDIR=$stage: $(cat "$work/log")"
[ ! -e "$work/ran" ] || fail "make install ran a command in DESTDIR $stage"
[ "$(contents "$stage$work/live")" = "$installed" ] || fail "staged under $stage: $(ls -A "$work")"
[ ! -e "$work/live" ] || fail "written to the live system"

echo "An empty PREFIX is refused"
if run_make install PREFIX= >"$work/log" 2>&1; then fail "installed with an empty PREFIX"; fi
grep -qF "No folder to install into" "$work/log" || fail "said: $(cat "$work/log")"
echo "All passed"
