#!/bin/sh
# The benchmark: tessary-cli against the floor (cat) and a mawk peer on large
# synthetic inputs. Usage: bench/run.sh BUILD_DIR  (make bench does all of it)
#
# Data and outputs live in a tmpfs folder (BENCH_DATA, default
# /dev/shm/tessary-bench) so that every command measures code, not the disk;
# one row on the disk (BENCH_DISK, default BUILD_DIR/bench-disk) times what
# making the output durable costs.
set -eu
build=$1
bin=$(cd "$build/bin" && pwd)
data=${BENCH_DATA:-/dev/shm/tessary-bench}
disk=${BENCH_DISK:-$(cd "$build" && pwd)/bench-disk}
awk_join=$(cd "$(dirname "$0")" && pwd)/join.awk
runs=${BENCH_RUNS:-5}
short_runs=${BENCH_SHORT_RUNS:-41}
export LC_ALL=C
# The data take gigabytes of memory: the folder is this run's own, made here
# and removed when the run ends, however it ends; one that is already there
# is someone else's, and is left alone.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -p "$(dirname "$data")"
if ! mkdir "$data" 2>/dev/null; then
  echo "bench/run.sh: $data is there already; remove it, or set BENCH_DATA to a folder that is not" >&2
  exit 1
fi
trap 'rm -rf "$data"' EXIT
mkdir -p "$disk"

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
size_mib() { awk -v b="$(wc -c <"$1")" 'BEGIN { printf "%.2f", b / 1048576 }'; }

# The three commands of a table in dir, as bench_measure takes them: the
# floor reads what the join reads and writes as many bytes as it does.
floor_command() {
  dir=$1 size=$2
  echo "cat $dir/annotation.txt $dir/annotation.txt $dir/learner/grammar.txt" \
    "$dir/learner/programtrace.txt $dir/learner/parameters.params >/dev/null" \
    "&& head -c $size /dev/zero >$dir/floor.txt"
}
cli_command() {
  echo "$bin/tessary-cli --learner-folder $1/learner --annotation-file annotation.txt" \
    "--program-folder $1"
}
peer_command() {
  echo "mawk -f $awk_join $1/annotation.txt $1/learner/grammar.txt $1/learner/programtrace.txt" \
    "$1/learner/parameters.params $1/annotation.txt >$1/peer.txt"
}

# Makes the table of N annotation lines, G grammar and T trace entries in
# dir, and checks that tessary-cli and the peer give the same bytes.
prepare() {
  dir=$1 n=$2 g=$3 t=$4
  [ -f "$dir/annotation.txt" ] || "$bin/bench_generate" "$dir" "$n" "$g" "$t" 42
  $(cli_command "$dir") >/dev/null 2>&1
  mawk -f "$awk_join" "$dir/annotation.txt" "$dir/learner/grammar.txt" \
    "$dir/learner/programtrace.txt" "$dir/learner/parameters.params" "$dir/annotation.txt" \
    >"$dir/peer.txt"
  cmp "$dir/Interpretedannotation.txt" "$dir/peer.txt" >&2
  wc -c <"$dir/Interpretedannotation.txt"
}

peaks=$data/peaks
: >"$peaks"

# One row of the main table: N, G = T, and the median of the rounds.
table() {
  n=$1 g=$2 rounds=$3
  dir=$data/n$n-g$g
  size=$(prepare "$dir" "$n" "$g" "$g")
  set -- $("$bin/bench_measure" "$rounds" "$(floor_command "$dir" "$size")" \
    "$(cli_command "$dir")" "$(peer_command "$dir")")
  floor=$1 cli=$3 cli_kib=$4 peer=$5
  echo "$n $g $cli_kib" >>"$peaks"
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$n" "$g" \
    "$(awk -v b="$size" 'BEGIN { printf "%.2f", b / 1048576 }')" "$floor" "$cli" "$(ratio "$cli" "$floor")" "$peer" \
    "$(ratio "$peer" "$cli")" "$(mib "$cli_kib")"
}

echo "Medians of interleaved rounds ($runs, or $short_runs for the short run); data in $data"
echo
echo "| N | G = T | output MiB | floor s | tessary-cli s | x floor | mawk s | mawk / tessary | tessary peak MiB |"
echo "|---|---|---|---|---|---|---|---|---|"
table 400 300 "$short_runs"
table 100000 20000 "$runs"
table 1000000 20000 "$runs"
table 10000000 20000 "$runs"
table 100000 200000 "$runs"
table 100000 1000000 "$runs"

# What each grammar or trace entry adds to the peak: the rows of N = 100,000
# at G = T = 1,000,000 and 20,000 differ only in the tables.
awk '$1 == 100000 && $2 == 20000 { small = $3 } $1 == 100000 && $2 == 1000000 { large = $3 }
  END { printf "\nTables: %.0f bytes of peak memory per grammar or trace entry (G = T = 1,000,000: %.1f MiB in all)\n",
        (large - small) * 1024 / (2 * (1000000 - 20000)), large / 1024 }' "$peaks"

# The workbook beside the interpreted file (--xlsx) at N = 100,000 and
# 1,000,000: the run with it against the run without it, and against
# LibreOffice's own conversion of the interpreted file into a workbook, where
# LibreOffice is installed. The conversion gets the interpreted file's text
# import (TAB only, UTF-8) through a small script, as its filter name holds
# spaces; its profile lives in the data folder and is made before timing.
workbook_runs=${BENCH_WORKBOOK_RUNS:-3}
convert=$data/soffice-convert.sh
cat >"$convert" <<SCRIPT
#!/bin/sh
exec soffice -env:UserInstallation=file://$data/soffice-profile --headless \\
  --infilter="Text - txt - csv (StarCalc):9,,76,1" --convert-to xlsx --outdir "\$2" "\$1" >/dev/null 2>&1
SCRIPT
workbook() {
  n=$1
  dir=$data/n$n-g20000
  text=$(cli_command "$dir")
  both="$text --xlsx $dir/Interpretedannotation.xlsx"
  if command -v soffice >/dev/null 2>&1; then
    mkdir -p "$dir/soffice"
    sh "$convert" "$dir/Interpretedannotation.txt" "$dir/soffice"
    set -- $("$bin/bench_measure" "$workbook_runs" "$text" "$both" \
      "sh $convert $dir/Interpretedannotation.txt $dir/soffice")
    office="$5 | $(mib "$6") | $(size_mib "$dir/soffice/Interpretedannotation.xlsx") | $(ratio "$5" "$3")"
  else
    set -- $("$bin/bench_measure" "$workbook_runs" "$text" "$both")
    office="not installed | | | "
  fi
  printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$n" "$1" "$(mib "$2")" "$3" "$(mib "$4")" \
    "$(size_mib "$dir/Interpretedannotation.xlsx")" "$(ratio "$3" "$1")" "$office"
}
echo
echo "The workbook (--xlsx); median of $workbook_runs rounds"
echo "| N | text only s | peak MiB | text and workbook s | peak MiB | workbook MiB | x text only | soffice --convert-to xlsx s | peak MiB | its workbook MiB | soffice / tessary |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
workbook 100000
workbook 1000000

# The web page's core under Node (make web builds it), which writes the
# workbook as the page does, against tessary-cli with --xlsx; the input is
# what the page reads, the annotation file and the learner's three files.
# The bytes it writes wait in hidden files of its output folder, as
# tessary-cli's workbook parts wait beside the workbook.
web_core=${BENCH_WEB_CORE:-$(cd "$(dirname "$0")/.." && pwd)/build-web/tessary-core.js}
page_core=$(cd "$(dirname "$0")/.." && pwd)/web/tests/page-core.js
page() {
  n=$1
  dir=$data/n$n-g20000
  both="$(cli_command "$dir") --xlsx $dir/Interpretedannotation.xlsx"
  node="node --no-experimental-fetch $page_core $web_core $dir/learner $dir/annotation.txt $dir/page"
  set -- $("$bin/bench_measure" "$workbook_runs" "$both" "$node")
  input=$(cat "$dir/annotation.txt" "$dir/learner/grammar.txt" "$dir/learner/programtrace.txt" \
    "$dir/learner/parameters.params" | wc -c)
  printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$n" "$(awk -v b="$input" 'BEGIN { printf "%.1f", b / 1048576 }')" \
    "$1" "$(mib "$2")" "$3" "$(mib "$4")" "$(ratio "$3" "$1")" \
    "$(awk -v k="$4" -v b="$input" 'BEGIN { printf "%.2f", k * 1024 / b }')"
}
echo
if [ -f "$web_core" ] && command -v node >/dev/null 2>&1; then
  echo "The web page's core under Node, text and workbook; median of $workbook_runs rounds"
  echo "| N | input MiB | tessary-cli --xlsx s | peak MiB | page core s | peak MiB | x tessary-cli | peak / input |"
  echo "|---|---|---|---|---|---|---|---|"
  page 100000
  page 1000000
else
  echo "The web page's core: not built (make web builds it)"
fi

# Instruction counts do not drift with the machine's load.
if command -v valgrind >/dev/null 2>&1; then
  echo
  echo "Instructions (callgrind, tessary-cli, whole process):"
  for row in 400-g300 1000000-g20000 100000-g200000; do
    out=$data/callgrind.out
    valgrind --tool=callgrind --callgrind-out-file="$out" $(cli_command "$data/n$row") \
      >/dev/null 2>&1
    printf -- '- N = %s, G = T = %s: %s\n' "${row%-g*}" "${row#*-g}" \
      "$(awk '/^summary:/ { print $2 }' "$out")"
    rm -f "$out"
  done
  out=$data/callgrind.out
  valgrind --tool=callgrind --callgrind-out-file="$out" $(cli_command "$data/n100000-g20000") \
    --xlsx "$data/n100000-g20000/Interpretedannotation.xlsx" >/dev/null 2>&1
  printf -- '- N = 100000, G = T = 20000, with the workbook: %s\n' \
    "$(awk '/^summary:/ { print $2 }' "$out")"
  rm -f "$out"
fi

# The same N = 1,000,000 table on the disk: the floor there also makes its
# output durable (sync -d), as tessary-cli does before it puts its output in place.
on_disk=$disk/n1000000-g20000
mkdir -p "$on_disk"
cp -r "$data/n1000000-g20000/annotation.txt" "$data/n1000000-g20000/learner" "$on_disk/"
size=$(prepare "$on_disk" 1000000 20000 20000)
set -- $("$bin/bench_measure" "$runs" "$(floor_command "$on_disk" "$size")" \
  "$(floor_command "$on_disk" "$size") && sync -d $on_disk/floor.txt" "$(cli_command "$on_disk")")
echo
echo "On the disk ($disk), N = 1,000,000: floor $1 s, floor with sync -d $3 s," \
  "tessary-cli $5 s: $(ratio "$5" "$3") x the durable floor, $(ratio "$5" "$1") x the plain one"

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
  $(cli_command "$dir") >/dev/null
  size=$(wc -c <"$dir/Interpretedannotation.txt")
  set -- $("$bin/bench_measure" "$runs" \
    "cat $dir/annotation.txt $dir/annotation.txt >/dev/null && head -c $size /dev/zero >$dir/floor.txt" \
    "$(cli_command "$dir")")
  printf '| %s MB | %s | %s | %s | %s |\n' "$mb" "$1" "$3" "$(ratio "$3" "$1")" "$(mib "$4")"
}

echo
echo "One annotation line of 10 and 100 MB; median of $runs rounds"
echo "| line | floor s | tessary-cli s | x floor | peak MiB |"
echo "|---|---|---|---|---|"
long_line 10
long_line 100

# Ten learner runs of G = T = 20,000 compared over N = 100,000 annotation
# lines (--learner-folder ten times) against the first of them alone, with
# and without the workbook: the comparison's time and peak memory as
# multiples of the one run's. The runs differ by the seed of their learner
# files; all are matched with the first run's annotation file.
compare_runs=${BENCH_COMPARE_RUNS:-3}
compared=$data/compare-n100000-g20000
folders=""
for k in 0 1 2 3 4 5 6 7 8 9; do
  [ -d "$compared/run$k" ] || {
    "$bin/bench_generate" "$compared/gen$k" 100000 20000 20000 $((42 + k))
    mv "$compared/gen$k/learner" "$compared/run$k"
    [ "$k" = 0 ] && mv "$compared/gen$k/annotation.txt" "$compared/annotation.txt"
    rm -rf "$compared/gen$k"
  }
  folders="$folders --learner-folder $compared/run$k"
done
one="$bin/tessary-cli --learner-folder $compared/run0 --annotation-file annotation.txt --program-folder $compared --quiet"
ten="$bin/tessary-cli$folders --annotation-file annotation.txt --program-folder $compared --quiet"
$ten >/dev/null
set -- $("$bin/bench_measure" "$compare_runs" "$one" "$ten" \
  "$one --xlsx $compared/one.xlsx" "$ten --xlsx $compared/ten.xlsx")
echo
echo "Ten runs compared, N = 100,000, G = T = 20,000 each; median of $compare_runs rounds"
echo "| output | one run s | peak MiB | ten runs compared s | peak MiB | x time | x memory |"
echo "|---|---|---|---|---|---|---|"
printf '| table | %s | %s | %s | %s | %s | %s |\n' "$1" "$(mib "$2")" "$3" "$(mib "$4")" \
  "$(ratio "$3" "$1")" "$(ratio "$4" "$2")"
printf '| table and workbook | %s | %s | %s | %s | %s | %s |\n' "$5" "$(mib "$6")" "$7" \
  "$(mib "$8")" "$(ratio "$7" "$5")" "$(ratio "$8" "$6")"
