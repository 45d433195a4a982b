#!/bin/sh
# Takes docs/window.png: the window as it opens, on a virtual X display (Xvfb).
# Usage: scripts/screenshot.sh   (after make; installs Xvfb and the tools if missing)
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh xvfb xauth x11-apps netpbm
[ -x build/bin/tessary ] || make all
mkdir -p docs
xvfb-run -a -s "-screen 0 800x700x24 -dpi 96" sh -c '
  build/bin/tessary &
  app=$!
  for _ in $(seq 50); do
    xwininfo -name Tessary >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  xwd -silent -name Tessary | xwdtopnm 2>/dev/null | pnmtopng > docs/window.png
  kill $app'
echo "Wrote docs/window.png"
