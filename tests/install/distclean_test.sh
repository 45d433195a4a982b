#!/bin/sh
# make distclean on build folders made up here: it deletes them while their
# bin holds only what the build makes there, and otherwise lists each file
# that may be the user's and deletes nothing, unless asked again with FORCE=1.
# Usage: distclean_test.sh SOURCE_DIR
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$src/tests/install/checks.sh"

# Two build folders as a build leaves them: executables, and the example
# annotation file copied beside the window.
fresh() {
  rm -rf "$work/build" "$work/build-sanitize"
  mkdir -p "$work/build/bin" "$work/build/src" "$work/build-sanitize/bin"
  for program in build/bin/tessary build/bin/tessary-cli build-sanitize/bin/core_tests; do
    printf 'program\n' >"$work/$program"
    chmod +x "$work/$program"
  done
  cp "$src/examples/AnnotatedTempGrammar.txt" "$work/build/bin/"
}
distclean() { (cd "$work" && "$@" "$src/scripts/distclean.sh" build build-sanitize build-bench); }
# make distclean itself, on these folders; it refuses, so nothing else is touched.
make_distclean() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$src" distclean BUILD="$work/build" \
    SANITIZE_BUILD="$work/build-sanitize" BENCH_BUILD="$work/build-bench" FUZZ_BUILD="$work/build-fuzz"
}

echo "Folders with only what the build made go, and a missing one is no error"
fresh
distclean >"$work/log" 2>&1 || fail "distclean: $(cat "$work/log")"
[ ! -e "$work/build" ] && [ ! -e "$work/build-sanitize" ] || fail "left: $(ls "$work")"

echo "A file the build did not make is listed and nothing is deleted, by the script and by make"
for yours in InterpretedAnnotatedTempGrammar.txt InterpretedAnnotatedTempGrammar.xlsx \
  LastFileOpened.txt AnnotatedTempGrammar.txt "my notes.txt" learner link; do
  for how in script make; do
    fresh
    case $yours in
      AnnotatedTempGrammar.txt) printf 'My own line\n' >>"$work/build/bin/$yours" ;;
      learner) cp -R "$src/examples/learner" "$work/build/bin/" ;;
      link) ln -s "$work/elsewhere" "$work/build/bin/link" ;;
      *) printf 'mine\n' >"$work/build/bin/$yours" ;;
    esac
    if [ $how = script ]; then
      if distclean >"$work/log" 2>&1; then fail "deleted with $yours"; fi
    elif make_distclean >"$work/log" 2>&1; then
      fail "make deleted with $yours"
    fi
    grep -qxF -e "  build/bin/$yours" -e "  $work/build/bin/$yours" "$work/log" ||
      fail "$how did not name $yours: $(cat "$work/log")"
    grep -qF "make distclean FORCE=1" "$work/log" || fail "$how said: $(cat "$work/log")"
    [ -e "$work/build/bin/$yours" ] || [ -L "$work/build/bin/$yours" ] || fail "$yours deleted"
    [ -e "$work/build/src" ] && [ -e "$work/build-sanitize/bin/core_tests" ] || fail "deleted in part"
  done
done

echo "Only the files that may be yours are listed"
fresh
printf 'mine\n' >"$work/build/bin/LastFileOpened.txt"
if distclean >"$work/log" 2>&1; then fail "deleted"; fi
[ "$(grep "^  " "$work/log")" = "  build/bin/LastFileOpened.txt" ] || fail "listed: $(cat "$work/log")"

echo "Asked again with FORCE, it deletes them too"
distclean env TESSARY_FORCE=1 >"$work/log" 2>&1 || fail "distclean: $(cat "$work/log")"
[ ! -e "$work/build" ] && [ ! -e "$work/build-sanitize" ] || fail "left: $(ls "$work")"
echo "All passed"
