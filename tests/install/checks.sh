# Shared by the install tests, which source it after setting src, build and
# work (the source tree, the build tree and a temporary folder of their own)
# and, where they install the web page, web (the page's build tree).

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the tessary-cli at $2 on a copy of the examples in $work/$1, and the
# built one on another copy, and checks that both write the same bytes and
# the same messages. $work/$1.out holds what the one at $2 printed.
same_as_built() {
  for tree in "$1" built; do
    rm -rf "${work:?}/$tree"
    cp -R "$src/examples" "$work/$tree"
  done
  (cd "$work/$1" && "$2" --learner-folder learner --annotation-file AnnotatedTempGrammar.txt) \
    >"$work/$1.out" 2>"$work/$1.err" || fail "$2 failed: $(cat "$work/$1.err")"
  (cd "$work/built" &&
    "$build/bin/tessary-cli" --learner-folder learner --annotation-file AnnotatedTempGrammar.txt) \
    >"$work/built.out" 2>"$work/built.err"
  cmp "$work/$1/InterpretedAnnotatedTempGrammar.txt" "$work/built/InterpretedAnnotatedTempGrammar.txt"
  cmp "$work/$1.err" "$work/built.err"
}

# The man page $1 renders in the C locale and in UTF-8 without a warning.
renders_cleanly() {
  for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null) ||
      fail "man $1 failed in $locale: $warnings"
    [ -z "$warnings" ] || fail "man $1 in $locale warns: $warnings"
  done
}

# The web page that make web built, which every install ships.
built_page() {
  [ -f "$web/tessary.html" ] ||
    fail "no page at $web/tessary.html to install: make web builds it (make test does so first)"
  printf '%s\n' "$web/tessary.html"
}
