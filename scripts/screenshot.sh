#!/bin/sh
# Takes docs/window.png, the window as it first opens, and docs/window-failure.png,
# the message of a run that failed (the default learner folder, on this system),
# on a virtual X display (Xvfb).
# Usage: scripts/screenshot.sh   (after make; installs Xvfb and the tools if missing)
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh xvfb xauth x11-apps netpbm xdotool
[ -x build/bin/tessary ] || make all
mkdir -p docs
# A copy in a folder of its own opens as at a first start: no earlier run's
# records, the example annotation file beside it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/Tessary"
cp build/bin/tessary examples/AnnotatedTempGrammar.txt "$work/Tessary/"
TMPDIR=$work xvfb-run -a -s "-screen 0 800x700x24 -dpi 96" sh -c '
  "$1/tessary" &
  app=$!
  for _ in $(seq 50); do
    xwininfo -name Tessary >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  xwd -silent -name Tessary | xwdtopnm 2>/dev/null | pnmtopng > docs/window.png
  # The focus starts on Go: Enter runs, and the message box, titled Tessary too, opens.
  xdotool search --name "^Tessary\$" windowfocus --sync key Return
  for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --name "^Tessary\$" | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 1
  # The box is taken on its own, framed as a window manager would, and put
  # where it lies over the window.
  set -- $(xdotool search --onlyvisible --name "^Tessary\$")
  window=$1 box=$2
  at() { xwininfo -id "$1" | sed -n "s/.*Absolute upper-left $2: *//p"; }
  xwd -silent -id "$box" | xwdtopnm 2>/dev/null | pnmmargin -color gray45 1 > "$TMPDIR/box.pnm"
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null |
    pnmpaste "$TMPDIR/box.pnm" $(($(at "$box" X) - $(at "$window" X) - 1)) \
      $(($(at "$box" Y) - $(at "$window" Y) - 1)) | pnmtopng > docs/window-failure.png
  kill $app' sh "$work/Tessary"
echo "Wrote docs/window.png and docs/window-failure.png"
