#!/bin/sh
# Runs each fuzz target for a bounded time from its seed corpus.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
# A crash, a sanitizer report or a broken property stops with an error and
# leaves the input that caused it in BUILD_DIR/fuzz-findings/.
set -eu
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
findings=$build/fuzz-findings
# The run syncs every file it writes, which on a disk costs more than the rest
# of an input together; in a RAM-backed folder the targets run many times faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
mkdir -p "$findings"
# Every target that fuzz/CMakeLists.txt builds, each from its seeds.
for program in "$build"/bin/fuzz_*; do
  [ -x "$program" ] || { echo "no fuzz targets in $build/bin" >&2; exit 1; }
  target=${program##*/fuzz_}
  corpus=$build/fuzz-corpus/$target
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"
  echo "fuzzing $target for ${seconds}s"
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$corpus" >"$build/fuzz-$target.log" 2>&1 || {
    tail -40 "$build/fuzz-$target.log"
    echo "fuzz_$target failed; see $build/fuzz-$target.log and $findings" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|cov:" "$build/fuzz-$target.log" | tail -2
done
