#!/bin/sh
# The window's own options, answered without a window: --help and --version
# on stdout with status 0, even where no display is; an argument that
# neither the window nor Qt knows, one line on stderr and status 2, after Qt
# has taken its own options.
# Usage: options_test.sh TESSARY VERSION
set -eu
tessary=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Qt's own, so that it has nothing to say about a missing one on stderr.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# Runs the window with no display to open one on; status, stdout and stderr in $work.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$tessary" "$@" >"$work/out" 2>"$work/err" ||
    status=$?
}

echo "--version prints the version"
run --version
[ "$status" = 0 ] || fail "status $status; stderr: $(cat "$work/err")"
printf 'tessary %s\n' "$version" | cmp - "$work/out" || fail "printed: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "stderr: $(cat "$work/err")"

echo "--help and -h print the same usage, the first of the window's options answering"
run --help
[ "$status" = 0 ] || fail "status $status; stderr: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "stderr: $(cat "$work/err")"
head -n 1 "$work/out" | grep -qx "Usage: tessary \[Qt's options, such as -platform NAME\]" ||
  fail "printed: $(cat "$work/out")"
grep -qx "  --version    print the version" "$work/out" || fail "no --version in: $(cat "$work/out")"
cp "$work/out" "$work/help"
for args in "-h" "--help --version" "-platform offscreen --help"; do
  run $args
  [ "$status" = 0 ] || fail "$args: status $status"
  cmp "$work/help" "$work/out" || fail "$args printed: $(cat "$work/out")"
done
run --version --help
printf 'tessary %s\n' "$version" | cmp - "$work/out" || fail "--version --help printed: $(cat "$work/out")"

echo "An unknown option or argument: one line on stderr, status 2, nothing on stdout"
check_refused() {
  expected=$1
  shift
  status=0
  env QT_QPA_PLATFORM=offscreen "$tessary" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] || fail "$*: status $status"
  [ ! -s "$work/out" ] || fail "$*: stdout: $(cat "$work/out")"
  printf '%s\n' "$expected" | cmp - "$work/err" || fail "$*: stderr: $(cat "$work/err")"
}
check_refused "tessary: unknown option '--bogus'; run 'tessary --help' for the options" --bogus
check_refused "tessary: unexpected argument 'notes.txt'; run 'tessary --help' for the options" \
  notes.txt --bogus
# Qt takes -platform and its value, and -style with its own: what is left is refused.
check_refused "tessary: unknown option '--help=x'; run 'tessary --help' for the options" \
  -platform offscreen -style fusion --help=x
echo "PASS"
