#!/bin/sh
# What make handout puts in its folder, from the page that make web built and
# the package that CPack builds into a temporary folder: the two files as
# built and a SHA256SUMS that sha256sum -c accepts there; a later handout in
# place of an earlier one; a folder holding a file of someone's own, refused.
# Usage: handout_test.sh SOURCE_DIR BUILD_DIR VERSION WEB_BUILD_DIR
set -eu
src=$1
build=$2
version=$3
web=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$src/tests/install/checks.sh"
web_page=$(built_page)
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1 ||
  fail "cpack: $(cat "$work/log")"
deb_name=tessary_${version}_$(dpkg --print-architecture).deb
deb=$work/out/$deb_name
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"
folder="$work/hand out"  # a space, as in a home folder of "Jane Doe"

handout() { "$src/scripts/handout.sh" "$folder" "$@" >"$work/log" 2>&1 || fail "handout: $(cat "$work/log")"; }
held() { (cd "$folder" && LC_ALL=C ls -A); }
sums_check() { (cd "$folder" && sha256sum -c SHA256SUMS) >"$work/check" 2>&1; }

echo "The handout holds the page and the package as built, and their sums"
handout "$web_page" "$deb"
[ "$(held)" = "SHA256SUMS
tessary.html
$deb_name" ] || fail "held: $(held)"
cmp "$folder/tessary.html" "$web_page"
cmp "$folder/$deb_name" "$deb"

echo "sha256sum -c accepts its SHA256SUMS there, which names both files"
sums_check || fail "sha256sum -c: $(cat "$work/check")"
[ "$(cat "$work/check")" = "tessary.html: OK
$deb_name: OK" ] || fail "checked: $(cat "$work/check")"

echo "and refuses a file that changed on the way"
printf 'x' >>"$folder/tessary.html"
if sums_check; then fail "a changed page passed: $(cat "$work/check")"; fi
grep -qxF "tessary.html: FAILED" "$work/check" || fail "checked: $(cat "$work/check")"

echo "A later handout takes the earlier one's place, whole"
cp "$deb" "$work/tessary_9.9.9_all.deb"
handout "$web_page" "$work/tessary_9.9.9_all.deb"
[ "$(held)" = "SHA256SUMS
tessary.html
tessary_9.9.9_all.deb" ] || fail "held: $(held)"
cmp "$folder/tessary.html" "$web_page"
sums_check || fail "sha256sum -c: $(cat "$work/check")"

echo "A file of someone's own in the folder stops it, and nothing changes"
printf 'mine\n' >"$folder/notes.txt"
(cd "$folder" && find . -type f -exec sha256sum {} + | sort) >"$work/before"
if "$src/scripts/handout.sh" "$folder" "$web_page" "$deb" >"$work/log" 2>&1; then
  fail "handed out over notes.txt"
fi
grep -qxF "  notes.txt" "$work/log" || fail "said: $(cat "$work/log")"
[ "$(cd "$folder" && find . -type f -exec sha256sum {} + | sort)" = "$(cat "$work/before")" ] ||
  fail "changed: $(held)"

echo "A file that is not there stops it before the folder is touched"
rm "$folder/notes.txt"
if "$src/scripts/handout.sh" "$folder" "$web_page" "$work/none.deb" >"$work/log" 2>&1; then
  fail "handed out a missing file"
fi
grep -qxF "Nothing to hand out at $work/none.deb." "$work/log" || fail "said: $(cat "$work/log")"
[ "$(held)" = "SHA256SUMS
tessary.html
tessary_9.9.9_all.deb" ] || fail "held: $(held)"
echo "All passed"
