#!/bin/sh
# Runs the rest of its arguments when the page's file (the first) is built;
# otherwise exits 77, which ctest reports as a skip.
page=$1
shift
if [ ! -f "$page" ]; then
  echo "$page is not built: make web builds it (make test does so first)." >&2
  exit 77
fi
exec "$@"
