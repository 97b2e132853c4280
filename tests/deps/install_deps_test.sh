#!/usr/bin/env bash
# scripts/install-deps, set by set. Where there is no apt-get (as on Fedora, Arch or openSUSE) it
# installs nothing, names what the set needs and succeeds, so that the Makefile's targets go on to
# CMake. Where there is one (stand-ins for apt-get, dpkg-query, id and sudo here) it installs the
# set's missing packages and no others, and asks for sudo only when it installs and is not root.
# A display counts only where a server answers there: an Xvfb of the test's own stands for the
# desktop's (it picks a free display number itself, so tests that start X servers at the same
# time cannot race for one), named in each form a display takes (:N, :N.0, unix:N), beside
# listeners of the test's own for a server on the abstract name alone, on a TCP port of 127.0.0.1
# and a compositor under XDG_RUNTIME_DIR, and a display number that no server listens at.
# Usage: install_deps_test.sh SCRIPT   (the path of scripts/install-deps)
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
xvfb=
listener=
trap 'for pid in $xvfb $listener; do kill "$pid" && wait "$pid" || true; done 2>/dev/null; rm -rf "$work"' EXIT
# Waits until the process PID has written FILE, or has ended; no fixed limit, which a busy machine
# can pass: the test's own time limit ends a wait that never ends.
wait_for_file() {
  until [ -s "$1" ]; do
    kill -0 "$2" 2>/dev/null || return 0
    sleep 0.1
  done
}
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display-number" 2>"$work/xvfb.log" &
xvfb=$!
wait_for_file "$work/display-number" "$xvfb"
shown_number=$(cat "$work/display-number")
if [[ ! $shown_number =~ ^[0-9]+$ ]]; then
  echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 1
fi
shown=:$shown_number
shown_socket=/tmp/.X11-unix/X$shown_number
# A socket file that nobody listens at any more, as a server that ended without cleaning up leaves.
stale=$work/stale-socket
perl -MSocket -e 'socket(my $s, PF_UNIX, SOCK_STREAM, 0) or die "$!\n"; bind($s, pack_sockaddr_un($ARGV[0])) or die "$!\n"' "$stale"
dead=300
while [ -e "/tmp/.X11-unix/X$dead" ] || grep -q "/tmp/.X11-unix/X$dead\$" /proc/net/unix; do
  dead=$((dead + 1))
done
# Servers that only listen, for the display forms that the Xvfb does not show: an X server on the
# abstract name alone (no socket file, as one of another mount namespace shows), one on a TCP port
# of 127.0.0.1 (as ssh -X forwards one), and a compositor's socket under XDG_RUNTIME_DIR. It picks
# free display numbers above $dead itself and ends when the test does (its parent changes).
mkdir "$work/runtime"
perl -MSocket -e '
  my ($from, $runtime, $out) = @ARGV;
  my ($abstract, $tcp, @held);
  sub listener {
    my ($domain, $address) = @_;
    socket(my $s, $domain, SOCK_STREAM, 0) or die "$!\n";
    return bind($s, $address) && listen($s, 5) ? $s : undef;
  }
  for (my $n = $from; !defined $abstract; $n++) {
    next if -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock";
    if (my $s = listener(PF_UNIX, pack_sockaddr_un("\0/tmp/.X11-unix/X$n"))) { push @held, $s; $abstract = $n; }
  }
  for (my $n = $from; !defined $tcp; $n++) {
    if (my $s = listener(PF_INET, pack_sockaddr_in(6000 + $n, inet_aton("127.0.0.1")))) { push @held, $s; $tcp = $n; }
  }
  push @held, listener(PF_UNIX, pack_sockaddr_un("$runtime/wayland-k4m")) // die "$runtime/wayland-k4m: $!\n";
  open(my $f, ">", "$out.part") or die "$!\n";
  print $f "$abstract $tcp\n";
  close $f;
  rename("$out.part", $out) or die "$!\n";
  my $parent = getppid();
  sleep 1 while getppid() == $parent;
' "$((dead + 1))" "$work/runtime" "$work/listening" 2>"$work/listener.log" &
listener=$!
wait_for_file "$work/listening" "$listener"
read -r abstract tcp <"$work/listening" || true
if [[ ! $abstract =~ ^[0-9]+$ || ! $tcp =~ ^[0-9]+$ ]]; then
  echo "FAIL: the listeners did not start: $(cat "$work/listener.log")"
  exit 1
fi
relative_wayland="WAYLAND_DISPLAY=wayland-k4m XDG_RUNTIME_DIR=$work/runtime"
mkdir "$work/empty" "$work/bin"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Runs the script with PATH=$1 and the rest as its arguments, in an environment of its own (plus
# $extra_env); its output in $output, its status in $status.
run() {
  local path=$1
  shift
  status=0
  output=$(env -i PATH="$path" HOME="$work" ${extra_env:-} "$BASH" "$script" "$@" 2>&1) || status=$?
}

# check NAME TEXT FLAGS PRESENT ABSENT: grep -FLAGS finds each ;-separated item of PRESENT in
# TEXT, and none of ABSENT.
check() {
  local name=$1 text=$2 flags=$3 item list
  IFS=';' read -ra list <<<"$4"
  for item in "${list[@]}"; do
    grep -q"$flags" -- "$item" <<<"$text" || fail "$name: lacks \"$item\""
  done
  IFS=';' read -ra list <<<"$5"
  for item in "${list[@]}"; do
    if grep -q"$flags" -- "$item" <<<"$text"; then fail "$name: has \"$item\""; fi
  done
}
says() { check "$1" "$output" F "$2" ""; }
lacks() { check "$1" "$output" F "" "$2"; }

# The stand-ins log each call; dpkg-query knows the packages in $work/installed, id says the user
# in $work/uid.
printf '#!%s\necho "apt-get $*" >>"%s/log"\n' "$BASH" "$work" >"$work/bin/apt-get"
printf '#!%s\necho sudo >>"%s/log"\nexec "$@"\n' "$BASH" "$work" >"$work/bin/sudo"
printf '#!%s\nwhile [[ $1 == *=* ]]; do export "$1"; shift; done\nexec "$@"\n' "$BASH" >"$work/bin/env"
printf '#!%s\nif grep -qxF -- "${!#}" "%s/installed"; then echo "install ok installed"; else exit 1; fi\n' \
  "$BASH" "$work" >"$work/bin/dpkg-query"
printf '#!%s\ncat "%s/uid"\n' "$BASH" "$work" >"$work/bin/id"
chmod +x "$work/bin/"{apt-get,sudo,env,dpkg-query,id}
# Beside them links to the real tools, which no chmod may touch: it follows a link and would
# change the system's own file (and fails for a user other than root). With apt-get, perl is there too (as on Debian) and display-answers
# connects to the socket; the runs without apt-get have no perl and look sockets up in
# /proc/net/unix.
for tool in grep cat timeout perl; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done

# Runs the set with apt-get, none of its packages installed unless named in $installed, as the
# user $uid; the packages apt-get is asked to install in $asked, one a line, the calls in $work/log.
with_apt() {
  : >"$work/log"
  printf '%s\n' ${installed:-} >"$work/installed"
  echo "${uid:-0}" >"$work/uid"
  run "$work/bin" "$@"
  asked=$(grep '^apt-get install' "$work/log" | tr ' ' '\n' | grep -v -e '^-' -e '^apt-get$' -e '^install$' || true)
}

# check_rows without|with ROW...: each row "set|environment|present|absent", run without apt-get,
# names the present texts and none of the absent ones; run with apt-get as root, it installs the
# present packages and none of the absent ones.
check_rows() {
  local mode=$1 row set env present absent name before
  shift
  for row in "$@"; do
    IFS='|' read -r set env present absent <<<"$row"
    name="$mode apt-get, set \"$set\" ($env)"
    extra_env=$env
    before=$failed
    asked=""
    if [[ $mode == without ]]; then
      run "$work/empty" $set
      check "$name" "$output" F "$present" "$absent"
    else
      installed="" uid=0 with_apt "$set"
      check "$name" "$asked" xF "$present" "$absent"
      says "$name" "the $set set"
      if grep -q '^sudo' "$work/log"; then fail "$name: root asked for sudo"; fi
    fi
    ((status == 0)) || fail "$name: ended with status $status"
    ((failed == before)) || echo "the script said:"$'\n'"$output"$'\n'"apt-get was asked for: ${asked//$'\n'/ }"
  done
}

# A listening socket named by WAYLAND_DISPLAY stands for a compositor's.
check_rows without \
  "|DISPLAY=$shown|nothing is installed;Qt 6;GoogleTest;libfuse3;clang;README.md|Google Benchmark" \
  "build|DISPLAY=$shown|the build set;nothing is installed;Qt 6|GoogleTest;Xvfb;clang;Google Benchmark" \
  "run|DISPLAY=$shown|the run set;Qt 6|Xvfb;GoogleTest;clang" \
  "run|WAYLAND_DISPLAY=$shown_socket|the run set;Qt 6|Xvfb;GoogleTest" \
  "run|$relative_wayland|the run set;Qt 6|Xvfb;GoogleTest" \
  "run|DISPLAY=$shown.0|the run set;Qt 6|Xvfb;GoogleTest" \
  "run|DISPLAY=unix$shown|the run set;Qt 6|Xvfb;GoogleTest" \
  "run|DISPLAY=:$abstract|the run set;Qt 6|Xvfb;GoogleTest" \
  "run|X=no-display|the run set;Qt 6;Xvfb|GoogleTest;clang;openbox" \
  "run|DISPLAY=:$dead|the run set;Qt 6;Xvfb|GoogleTest;clang;openbox" \
  "run|WAYLAND_DISPLAY=wayland-$dead|the run set;Qt 6;Xvfb|GoogleTest;clang;openbox" \
  "test|DISPLAY=$shown|the test set;Qt 6;GoogleTest;clang with;Xvfb;openbox|Google Benchmark" \
  "bench|DISPLAY=$shown|the bench set;Qt 6;Google Benchmark;libX11;libfuse3|GoogleTest;openbox" \
  "fuzz|DISPLAY=$shown|the fuzz set;Qt 6;clang with|GoogleTest;openbox;Xvfb"

extra_env=DISPLAY=$shown
run "$work/empty" bogus
((status != 0)) || fail "an unknown set succeeded"
says "an unknown set" "usage:"

check_rows with \
  "build|DISPLAY=$shown|build-essential;cmake;ninja-build;pkg-config;qt6-base-dev;qt6-svg-dev;qt6-translations-l10n|libgtest-dev;clang;xvfb;openbox;xdotool;imagemagick;libfuse3-dev;libbenchmark-dev" \
  "build|DISPLAY=:$dead|cmake;qt6-base-dev|xvfb;xauth;libgtest-dev;clang;openbox" \
  "run|DISPLAY=$shown|cmake;qt6-base-dev|xvfb;xauth;libgtest-dev;clang;openbox" \
  "run|X=no-display|qt6-base-dev;xvfb;xauth|libgtest-dev;clang;openbox;wmctrl" \
  "run|DISPLAY=:$dead|qt6-base-dev;xvfb;xauth|libgtest-dev;clang;openbox;wmctrl" \
  "run|DISPLAY=127.0.0.1:$dead|qt6-base-dev;xvfb;xauth|libgtest-dev;clang;openbox;wmctrl" \
  "run|WAYLAND_DISPLAY=$stale|qt6-base-dev;xvfb;xauth|libgtest-dev;clang;openbox;wmctrl" \
  "run|WAYLAND_DISPLAY=$shown_socket|qt6-base-dev|xvfb;xauth;libgtest-dev" \
  "run|$relative_wayland|qt6-base-dev|xvfb;xauth;libgtest-dev" \
  "run|DISPLAY=$shown.0|qt6-base-dev|xvfb;xauth;libgtest-dev" \
  "run|DISPLAY=unix$shown|qt6-base-dev|xvfb;xauth;libgtest-dev" \
  "run|DISPLAY=:$abstract|qt6-base-dev|xvfb;xauth;libgtest-dev" \
  "run|DISPLAY=127.0.0.1:$tcp|qt6-base-dev|xvfb;xauth;libgtest-dev" \
  "test|DISPLAY=$shown|qt6-base-dev;libgtest-dev;libgmock-dev;clang;libclang-rt-dev;libfuse3-dev;fuse3;xvfb;xauth;openbox;wmctrl;xdotool;x11-utils;imagemagick;desktop-file-utils;appstream|libbenchmark-dev" \
  "bench|DISPLAY=$shown|qt6-base-dev;libbenchmark-dev;libx11-dev;libfuse3-dev;fuse3;xvfb|libgtest-dev;openbox;clang" \
  "fuzz|DISPLAY=$shown|qt6-base-dev;clang;libclang-rt-dev|libgtest-dev;openbox;xvfb"

# Only what is missing is installed; not root, it asks sudo for both apt-get calls, and says so.
extra_env=DISPLAY=$shown
installed="cmake qt6-base-dev" uid=1000 with_apt build
((status == 0)) || fail "not root: ended with status $status"
if grep -qxF -e cmake -e qt6-base-dev <<<"$asked"; then fail "not root: installs what is there"; fi
grep -qxF ninja-build <<<"$asked" || fail "not root: does not install ninja-build"
[[ $(grep -c '^sudo' "$work/log") == 2 ]] || fail "not root: apt-get was not run through sudo twice: $(cat "$work/log")"
says "not root" "sudo"

# Not root with everything there (all that the set asks for with nothing there), it calls neither
# sudo nor apt-get.
installed="" uid=0 with_apt build
installed=$asked uid=1000 with_apt build
((status == 0)) || fail "all there: ended with status $status"
[[ ! -s "$work/log" ]] || fail "all there: it ran $(cat "$work/log")"
lacks "all there" "sudo;installing"
exit $failed
