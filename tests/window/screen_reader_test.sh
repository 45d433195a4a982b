#!/bin/sh
# Runs screen_reader_check.py on a virtual display (Xvfb) with a session bus
# of its own. Usage: screen_reader_test.sh PYTHON TESSARY
# Exits 77 (skipped) where a tool it needs is missing.
set -u
python=$1
tessary=$2
for tool in xvfb-run dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
exec xvfb-run -a -s "-screen 0 800x700x24 -dpi 96" \
  dbus-run-session -- "$python" "$(dirname "$0")/screen_reader_check.py" "$tessary"
