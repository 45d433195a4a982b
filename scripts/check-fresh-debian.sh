#!/bin/sh
# Shows that the README's two commands work on a fresh minimal Debian 12.
# Builds a bookworm root with debootstrap from this machine's own Debian
# mirror, brings it up to date with the suite's updates and security updates
# from the machine's own mirrors, as a system installed today is, adds only
# git and ca-certificates, clones the committed branch into
# it and runs the two commands there as the README writes them: as root, the
# window first, then the tests; in a second fresh root, as a user who may use
# sudo, the tests first, then the window. The window opens on a virtual display
# that runs in a root of its own, so that the X server's packages stand in for
# none the window needs, and is closed again once it shows. Prints the times.
# Everything it mounts is unmounted on exit, and what it started is ended.
#
# Usage (as root): scripts/check-fresh-debian.sh [WORKDIR]
#   WORKDIR defaults to /var/tmp/tessary-fresh-debian. The debootstrapped base
#   is kept there for the next check (remove WORKDIR to download it again),
#   and so are the logs; the roots are removed after a check that passed.
#   MIRROR=URL and SECURITY_MIRROR=URL override the mirrors read from /etc/apt.
#   Downloads a few hundred MB.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd -P)
work=${1:-/var/tmp/tessary-fresh-debian}
user=newcomer
# Long enough for a build on two busy cores; a window that has not shown by then never will.
window_timeout=3600

fail() {
  echo "check-fresh-debian: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run as root: it builds Debian roots and mounts file systems in them"
case $work in
  *[[:space:]]*) fail "WORKDIR may not contain spaces: $work" ;;
esac
mkdir -p "$work"
work=$(cd "$work" && pwd -P)
[ "$work" != / ] || fail "WORKDIR may not be /"
logs=$work/logs

branch=$(git -C "$repo" symbolic-ref --quiet --short HEAD) ||
  fail "$repo is not on a branch: check out the branch to check"
commit=$(git -C "$repo" rev-parse --short HEAD)
if [ -n "$(git -C "$repo" status --porcelain)" ]; then
  echo "Note: checking $branch as committed ($commit); changes not committed are not part of it."
fi

# The mirrors of apt's configuration that serve the suite given (bookworm by
# default), one-line or deb822 style, in the order configured.
debian_mirror() {
  suite=${1:-bookworm}
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n "s/^[[:space:]]*deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]\{1,\}\)[[:space:]]\{1,\}$suite[[:space:]].*/\2/p" "$list"
  done
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^#/ || !match($i, /^[A-Za-z-]+:/)) continue
          key = tolower(substr($i, 1, RLENGTH - 1))
          value = " " substr($i, RLENGTH + 1) " "
          gsub(/[ \t]+/, " ", value)
          if (key == "types") types = value
          else if (key == "uris") uris = value
          else if (key == "suites") suites = value
          else if (key == "enabled") enabled = value
        }
        if (types ~ / deb / && index(suites, " " suite " ") && enabled !~ /no/) {
          split(uris, found, " ")
          print found[1]
        }
      }' "$sources"
  done
}

# Runs a command in a root with a clean environment, as a fresh login would have it.
in_root() {
  chroot_dir=$1
  shift
  chroot "$chroot_dir" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

mounted_under() {
  awk -v prefix="$1/" 'index($2, prefix) == 1 { print $2 }' /proc/mounts
}

# Ends every process whose root lies in the work folder, then unmounts what is mounted there.
release() {
  for signal in TERM KILL; do
    found=""
    for proc in /proc/[0-9]*; do
      case $(readlink "$proc/root" 2>/dev/null) in
        "$work"/*)
          kill -s "$signal" "${proc#/proc/}" 2>/dev/null && found=yes
          ;;
      esac
    done
    [ -z "$found" ] && break
    sleep 2
  done
  # Deepest first: a mount point sorts after the one it lies in.
  mounted_under "$work" | sort -r | while IFS= read -r point; do
    umount "$point" 2>/dev/null || umount -l "$point" || echo "Could not unmount $point" >&2
  done
}

remove_root() {
  [ -n "$(mounted_under "$1")" ] && fail "$1 still has file systems mounted; not removing it"
  rm -rf --one-file-system "$1"
}

cleanup() {
  status=$?
  trap - EXIT INT TERM HUP
  release
  left=$(mounted_under "$work")
  [ -z "$left" ] || echo "Still mounted: $left" >&2
  if [ "$status" -eq 0 ] && [ -z "$left" ]; then
    for root in "$work/display" "$work/as-root" "$work/as-user"; do
      rm -rf --one-file-system "$root"
    done
  elif [ "$status" -ne 0 ]; then
    echo "The check failed; its roots and logs are in $work." >&2
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Leftovers of an earlier check that was killed outright.
release
for root in "$work/display" "$work/as-root" "$work/as-user"; do
  remove_root "$root"
done
rm -rf "$logs"
mkdir -p "$logs"

mirror=${MIRROR:-$(debian_mirror | head -n 1)}
[ -n "$mirror" ] || fail "no bookworm source in /etc/apt/sources.list or /etc/apt/sources.list.d; set MIRROR"
# A system installed today has the suite's updates and its security updates,
# which debootstrap alone does not give: their mirrors are the machine's own.
security_mirror=${SECURITY_MIRROR:-$(debian_mirror bookworm-security | head -n 1)}
[ -n "$security_mirror" ] ||
  fail "no bookworm-security source in /etc/apt/sources.list or /etc/apt/sources.list.d; set SECURITY_MIRROR"
"$repo/scripts/install-deps.sh" debootstrap

echo "Fresh Debian 12 check of $branch ($commit), from $mirror"
base=$work/base
if [ -f "$base/.complete" ]; then
  echo "Reusing the base root in $base"
else
  rm -rf --one-file-system "$base"
  started=$(date +%s)
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$logs/debootstrap.log" 2>&1 ||
    { tail -n 20 "$logs/debootstrap.log" >&2; fail "debootstrap failed; see $logs/debootstrap.log"; }
  # No service that a package brings starts inside a root.
  printf '#!/bin/sh\nexit 101\n' >"$base/usr/sbin/policy-rc.d"
  chmod 755 "$base/usr/sbin/policy-rc.d"
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb %s bookworm-security main\n' \
    "$mirror" "$mirror" "$security_mirror" >"$base/etc/apt/sources.list"
  touch "$base/.complete"
  echo "debootstrap (minbase): $(($(date +%s) - started)) s"
fi

# A copy of the base with its kernel file systems mounted and the display's socket folder shared.
new_root() {
  root=$work/$1
  cp -a "$base" "$root"
  rm -f "$root/.complete"
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mkdir -p "$root/tmp/.X11-unix"
  chmod 1777 "$root/tmp/.X11-unix"
  if [ "$1" != display ]; then
    mount --bind "$work/display/tmp/.X11-unix" "$root/tmp/.X11-unix"
  fi
}

apt_install() {
  root=$1
  shift
  { in_root "$root" apt-get update -q &&
    in_root "$root" env DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -q &&
    in_root "$root" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q --no-install-recommends "$@"; } >>"$logs/setup.log" 2>&1 ||
    { tail -n 20 "$logs/setup.log" >&2; fail "apt-get install $* failed in $root"; }
}

# Runs a command, each line of its output stamped with the seconds since it began, into a log.
# The command's status goes to LOG.status.
stamped() {
  stamped_log=$1
  shift
  stamped_from=$(date +%s)
  rm -f "$stamped_log.status"
  { "$@" </dev/null 2>&1 && echo 0 >"$stamped_log.status" || echo $? >"$stamped_log.status"; } |
    while IFS= read -r line; do
      printf '%5d %s\n' "$(($(date +%s) - stamped_from))" "$line"
    done >"$stamped_log"
}

# The display: Xvfb on a display number that no X server on this machine uses yet, and a window
# manager, so that the window can be asked to close as a desktop would ask it.
new_root display
apt_install "$work/display" xvfb matchbox-window-manager wmctrl
number=150
while grep -q "/tmp/.X11-unix/X$number\$" /proc/net/unix; do
  number=$((number + 1))
done
display=:$number
in_root "$work/display" Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
for _ in $(seq 100); do
  [ -S "$work/display/tmp/.X11-unix/X$number" ] && break
  sleep 0.1
done
[ -S "$work/display/tmp/.X11-unix/X$number" ] || fail "Xvfb did not start; see $logs/xvfb.log"
in_root "$work/display" env DISPLAY="$display" matchbox-window-manager -use_titlebar no \
  >"$logs/window-manager.log" 2>&1 &

window_shows() {
  in_root "$work/display" env DISPLAY="$display" wmctrl -l 2>/dev/null | grep -q ' Tessary$'
}

# The README's two commands, as its section on them writes them, from the branch checked.
readme_commands=$(git -C "$repo" show "$branch:README.md" |
  awk '/^## / { inside = ($0 == "## The two commands") } inside && /^    [^ ]/' |
  sed 's/^ *//; s/[[:space:]]*#.*$//' | head -n 2)
window_command=$(echo "$readme_commands" | sed -n 1p)
test_command=$(echo "$readme_commands" | sed -n 2p)
[ -n "$window_command" ] && [ -n "$test_command" ] ||
  fail "no two commands found in the README's section \"The two commands\""
echo "The README's commands: '$window_command' (the window), '$test_command' (the tests)"

# A fresh root with git, ca-certificates, any other packages named, and a bare clone of the
# branch in /srv (copied, not hard-linked, so that nothing done in the root reaches this clone).
new_system() {
  name=$1
  shift
  new_root "$name"
  apt_install "$work/$name" git ca-certificates "$@"
  git clone --quiet --no-local --bare --single-branch --branch "$branch" "$repo" \
    "$work/$name/srv/tessary.git"
}

# Runs one of the README's commands in the clone, as root or as the user, and logs it.
run_command() {
  system=$1
  command_log=$logs/$1-$2.log
  shift 2
  if [ "$system" = as-user ]; then
    stamped "$command_log" in_root "$work/$system" runuser -l "$user" -c "export DISPLAY=$display; cd tessary && $*"
  else
    stamped "$command_log" in_root "$work/$system" env DISPLAY="$display" sh -c "cd /root/tessary && $*"
  fi
}

# The figures of one logged command: seconds to the first build step, and so on.
stamp_of() {
  grep -m 1 -e "$2" "$1" | awk '{ print $1 }'
}
packages_of() {
  grep -o '[0-9]* newly installed' "$1" | awk '{ sum += $1 } END { print sum + 0 }'
}
describe_test() {
  log=$1
  total=$2
  build_from=$(stamp_of "$log" 'cmake -S \. -B \|cmake --build ')
  tests_from=$(stamp_of "$log" '&& ctest')
  test_time=$(grep -m 1 'Total Test time (real)' "$log" | sed 's/.*= *\([0-9.]*\).*/\1/')
  passed=$(grep -m 1 'tests passed' "$log" | sed 's/^ *[0-9]* *//')
  result="done after $total s: packages ${build_from:-?} s ($(packages_of "$log") installed),"
  result="$result build $((${tests_from:-0} - ${build_from:-0})) s, tests ${test_time:-?} s ($passed)"
}
describe_window() {
  log=$1
  shown=$2
  build_from=$(stamp_of "$log" 'cmake -S \. -B \|cmake --build ')
  result="window after $shown s: packages ${build_from:-?} s ($(packages_of "$log") installed),"
  result="$result build and start $((shown - ${build_from:-0})) s"
}

# Runs the window's command in the background until the window shows, then closes the window.
# Both checks leave their figures in result.
check_window() {
  log=$logs/$1-run.log
  began=$(date +%s)
  run_command "$1" run "$window_command" &
  runner=$!
  shown=""
  while [ $(($(date +%s) - began)) -lt "$window_timeout" ]; do
    if window_shows; then
      shown=$(($(date +%s) - began))
      break
    fi
    [ -f "$log.status" ] && break
    sleep 1
  done
  [ -n "$shown" ] || { tail -n 20 "$log" >&2; fail "$window_command: no window (see $log)"; }
  in_root "$work/display" env DISPLAY="$display" wmctrl -c Tessary
  for _ in $(seq 60); do
    [ -f "$log.status" ] && break
    sleep 1
  done
  wait "$runner" || true
  [ "$(cat "$log.status" 2>/dev/null)" = 0 ] ||
    { tail -n 20 "$log" >&2; fail "$window_command did not end with status 0 after the window closed"; }
  describe_window "$log" "$shown"
}

check_tests() {
  log=$logs/$1-test.log
  began=$(date +%s)
  run_command "$1" test "$test_command"
  total=$(($(date +%s) - began))
  [ "$(cat "$log.status")" = 0 ] || { tail -n 30 "$log" >&2; fail "$test_command failed (see $log)"; }
  describe_test "$log" "$total"
}

summary=$logs/summary.txt
: >"$summary"
report() {
  echo "$*" | tee -a "$summary"
}

# As root: the window on a fresh system, then the tests with the packages already there.
new_system as-root
in_root "$work/as-root" sh -c 'cd /root && git clone --quiet /srv/tessary.git tessary'
check_window as-root
report "as root, $window_command: $result"
check_tests as-root
report "as root, then $test_command: $result"

# As a user in the sudo group (no password asked, so that the check runs unattended):
# the tests on a fresh system, then the window with everything built.
new_system as-user sudo
in_root "$work/as-user" useradd --create-home --shell /bin/bash --groups sudo "$user"
echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$work/as-user/etc/sudoers.d/$user"
chmod 440 "$work/as-user/etc/sudoers.d/$user"
in_root "$work/as-user" chown -R "$user:" /srv/tessary.git
in_root "$work/as-user" runuser -l "$user" -c 'git clone --quiet /srv/tessary.git tessary'
check_tests as-user
report "as $user (sudo), $test_command: $result"
check_window as-user
report "as $user (sudo), then $window_command: $result"

echo "The check passed; the figures are in $summary."
