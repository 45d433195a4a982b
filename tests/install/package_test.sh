#!/bin/sh
# The Debian package, built with CPack into a temporary folder and checked
# without touching the system's own /usr: its name, control fields, contents,
# changelog and lintian's verdict, the web page it carries, and the unpacked
# tessary-cli, man pages and window at work.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION WEB_BUILD_DIR
set -eu
src=$1
build=$2
version=$3
web=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$src/tests/install/checks.sh"
web_page=$(built_page)

echo "The package is built under its Debian name"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1 ||
  fail "cpack: $(cat "$work/log")"
deb=$work/out/tessary_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

echo "Its control fields name it and what it needs"
[ "$(dpkg-deb --field "$deb" Package)" = tessary ] || fail "Package: $(dpkg-deb --field "$deb" Package)"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb --field "$deb" Version)"
[ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture: $(dpkg-deb --field "$deb" Architecture)"
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort)
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libxlsxwriter4 libqt6svg6 \
  qt6-qpa-plugins; do
  printf '%s\n' "$depends" | grep -qxF "$needed" || fail "Depends lacks $needed: $depends"
done

echo "It holds exactly the installed files, under /usr"
[ "$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6, $7, $8 }' | sed 's/ *$//' | sort)" = \
  "./usr/bin/tessary -> ../lib/tessary/tessary
./usr/bin/tessary-cli -> ../lib/tessary/tessary-cli
./usr/lib/tessary/installed-copy
./usr/lib/tessary/tessary
./usr/lib/tessary/tessary-cli
./usr/share/applications/tessary.desktop
./usr/share/doc/tessary/changelog.gz
./usr/share/doc/tessary/copyright
./usr/share/icons/hicolor/scalable/apps/tessary.svg
./usr/share/man/man1/tessary-cli.1.gz
./usr/share/man/man1/tessary.1.gz
./usr/share/tessary/AnnotatedTempGrammar.txt
./usr/share/tessary/examples/learner/grammar.txt
./usr/share/tessary/examples/learner/parameters.params
./usr/share/tessary/examples/learner/programtrace.txt
./usr/share/tessary/tessary.html" ] || fail "contents: $(dpkg-deb --contents "$deb")"
dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -v '^\./usr/' && fail "a path outside /usr"

echo "lintian finds no error in it, where lintian is installed"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
else
  echo "lintian is not installed: not checked"
fi

echo "Its changelog is this version's"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/tessary/changelog.gz | gzip -dc >"$work/changelog"
cmp "$work/changelog" "$src/data/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "changelog version: $(dpkg-parsechangelog -l "$work/changelog" -S Version)"

echo "Unpacked, its desktop entry starts /usr/bin/tessary"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/tessary.desktop"
grep -qxF 'Exec="/usr/bin/tessary"' "$work/root/usr/share/applications/tessary.desktop" ||
  fail "Exec: $(grep Exec "$work/root/usr/share/applications/tessary.desktop")"
cmp "$work/root/usr/share/tessary/AnnotatedTempGrammar.txt" "$src/examples/AnnotatedTempGrammar.txt"

echo "It carries the web page as make web built it"
cmp "$work/root/usr/share/tessary/tessary.html" "$web_page"
[ "$(stat -c %a "$work/root/usr/share/tessary/tessary.html")" = 644 ] ||
  fail "the page's mode: $(stat -c %a "$work/root/usr/share/tessary/tessary.html")"

echo "It carries the example learner folder, and man pages that render cleanly"
diff -r "$work/root/usr/share/tessary/examples/learner" "$src/examples/learner"
for page in tessary tessary-cli; do renders_cleanly "$work/root/usr/share/man/man1/$page.1.gz"; done

echo "Its tessary-cli writes, byte for byte, what the built one writes"
same_as_built packaged "$work/root/usr/bin/tessary-cli"

echo "Its window works in the user's ~/Tessary, not in its own folder"
mkdir "$work/home"
HOME="$work/home" TESSARY_HOME='' QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/tessary" \
  >"$work/window.log" 2>&1 &
window=$!
tries=0
while [ ! -e "$work/home/Tessary/AnnotatedTempGrammar.txt" ] && [ $tries -lt 100 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
kill $window 2>/dev/null || true
wait $window 2>/dev/null || true
cmp "$work/home/Tessary/AnnotatedTempGrammar.txt" "$src/examples/AnnotatedTempGrammar.txt" ||
  fail "no workspace: $(cat "$work/window.log")"
echo "All passed"
