#!/bin/sh
# The benchmark: tessary-cli against the floor (cat) and a mawk peer on large
# synthetic inputs. Usage: bench/run.sh BUILD_DIR  (make bench does all of it)
set -eu
build=$1
bin=$build/bin
data=$build/bench-data
awk_join=$(dirname "$0")/join.awk
runs=${BENCH_RUNS:-5}
export LC_ALL=C
mkdir -p "$data"

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# One table: N annotation lines, G grammar and T trace entries.
table() {
  n=$1 g=$2 t=$3
  dir=$data/n$n-g$g
  [ -f "$dir/annotation.txt" ] || "$bin/bench_generate" "$dir" "$n" "$g" "$t" 42
  learner=$dir/learner
  # Equality first: the peer must give the same bytes before anything is timed.
  "$bin/tessary-cli" --learner-folder "$learner" --annotation-file annotation.txt \
    --program-folder "$dir" >/dev/null 2>&1
  mawk -f "$awk_join" "$dir/annotation.txt" "$learner/grammar.txt" "$learner/programtrace.txt" \
    "$learner/parameters.params" "$dir/annotation.txt" >"$dir/peer.txt"
  cmp "$dir/Interpretedannotation.txt" "$dir/peer.txt"
  size=$(wc -c <"$dir/Interpretedannotation.txt")

  set -- $("$bin/bench_measure" "$runs" \
    "cat '$dir/annotation.txt' '$dir/annotation.txt' '$learner/grammar.txt' \
       '$learner/programtrace.txt' '$learner/parameters.params' >/dev/null \
     && exec head -c $size /dev/zero >'$dir/floor.txt'" \
    "exec '$bin/tessary-cli' --learner-folder '$learner' --annotation-file annotation.txt \
       --program-folder '$dir'" \
    "exec mawk -f '$awk_join' '$dir/annotation.txt' '$learner/grammar.txt' \
       '$learner/programtrace.txt' '$learner/parameters.params' '$dir/annotation.txt' \
       >'$dir/peer.txt'")
  floor=$1 floor_kib=$2 cli=$3 cli_kib=$4 peer=$5 peer_kib=$6

  echo
  echo "N = $n annotation lines, G = $g grammar, T = $t trace entries; output $(mib $((size / 1024))) MiB; median of $runs rounds"
  echo "| run | median s | x floor | peak MiB |"
  echo "|---|---|---|---|"
  for row in "floor (cat)|$floor|$floor_kib" "tessary-cli|$cli|$cli_kib" "mawk peer|$peer|$peer_kib"; do
    IFS='|' read -r name secs kib <<ROW
$row
ROW
    printf '| %s | %s | %s | %s |\n' "$name" "$secs" \
      "$(awk -v a="$secs" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')" "$(mib "$kib")"
  done
}

table 100000 20000 20000
table 1000000 20000 20000
table 100000 200000 200000

# One annotation line of 10 MB and of 100 MB: time and memory should grow in
# step with the line and nothing else.
long_line() {
  mb=$1
  dir=$data/line$mb
  if [ ! -f "$dir/annotation.txt" ]; then
    mkdir -p "$dir/learner"
    printf 'h\r\nx\tA\t1.5\t2\r\n' >"$dir/learner/grammar.txt"
    printf -- '- A\t1\t2\t3\tns\r\nall\t-1\r\n' >"$dir/learner/programtrace.txt"
    printf 'a=1\r\n' >"$dir/learner/parameters.params"
    { printf 'Name\tGloss\r\nA\t'; head -c $((mb * 1048576)) /dev/zero | tr '\0' x; printf '\r\n'; } \
      >"$dir/annotation.txt"
  fi
  "$bin/tessary-cli" --learner-folder "$dir/learner" --annotation-file annotation.txt \
    --program-folder "$dir" >/dev/null
  size=$(wc -c <"$dir/Interpretedannotation.txt")
  set -- $("$bin/bench_measure" "$runs" \
    "cat '$dir/annotation.txt' '$dir/annotation.txt' >/dev/null \
     && exec head -c $size /dev/zero >'$dir/floor.txt'" \
    "exec '$bin/tessary-cli' --learner-folder '$dir/learner' --annotation-file annotation.txt \
       --program-folder '$dir'")
  printf '| %s MB | %s | %s | %s | %s |\n' "$mb" "$1" "$3" \
    "$(awk -v a="$3" -v b="$1" 'BEGIN { printf "%.2f", a / b }')" "$(mib "$4")"
}

echo
echo "One annotation line of 10 and 100 MB; median of $runs rounds"
echo "| line | floor s | tessary-cli s | x floor | peak MiB |"
echo "|---|---|---|---|---|"
long_line 10
long_line 100
