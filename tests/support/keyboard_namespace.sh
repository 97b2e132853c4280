#!/usr/bin/env bash
# Shows a keyboard stand-in (k4m_keyboard_standin) to a command as if it were plugged in: the
# command runs in a private mount namespace whose /sys is the stand-in's sysfs tree and whose /dev
# is a fresh tmpfs with the stand-in's hidraw nodes beside the usual nodes (null, zero, full,
# random, urandom, tty, ptmx, pts, shm, fd, stdin, stdout, stderr). Everything else (/tmp and its
# X sockets, /usr with the fonts, /proc, /run, the network) is the host's. Nothing mounted here is
# seen outside. Needs root (CAP_SYS_ADMIN), of a user namespace too (user_namespace.sh).
#
#   keyboard_namespace.sh run SYSFS DEV -- COMMAND [ARG...]
#       Runs COMMAND in a new namespace showing the stand-in whose trees are SYSFS and DEV (its
#       K4M_SYSFS and K4M_DEV). COMMAND takes this script's process (exec), so its pid is the pid
#       of this script, and the exit status is COMMAND's.
#
#   keyboard_namespace.sh replug SYSFS DEV
#       Inside such a namespace (run by COMMAND or a child of it, or from outside through
#       `nsenter -t PID -m`, PID being COMMAND's): the keyboard shown is unplugged and the
#       stand-in whose trees are given is plugged in instead. That stand-in must have been
#       mounted before the namespace was made: mounts made outside later do not reach it.
set -euo pipefail

readonly DEV_SOURCE=k4m-dev  # names the namespace's /dev tmpfs, so that replug knows it is inside
readonly STANDARD_NODES=(null zero full random urandom tty)

fail() {
  echo "keyboard_namespace.sh: $*" >&2
  exit 2
}

usage() {
  fail "usage: $0 run SYSFS DEV -- COMMAND [ARG...] | $0 replug SYSFS DEV"
}

check_trees() {
  local sysfs=$1 dev=$2
  [ -d "$sysfs/class/hidraw" ] || fail "$sysfs is no sysfs tree of a stand-in (no class/hidraw)"
  compgen -G "$dev/hidraw*" > /dev/null || fail "$dev holds no hidraw nodes (is the stand-in running?)"
}

# The stand-in's nodes into /dev, its tree onto /sys (read-only, as sysfs is to its readers).
plug() {
  local sysfs=$1 dev=$2 node name
  for node in "$dev"/hidraw*; do
    name=${node##*/}
    : > "/dev/$name"
    mount --bind "$node" "/dev/$name"
  done
  mount --bind "$sysfs" /sys
  mount -o remount,bind,ro /sys
}

unplug() {
  local node
  for node in /dev/hidraw*; do
    [ -e "$node" ] || [ -L "$node" ] || continue
    umount -l "$node" 2> /dev/null || true
    rm -f "$node"
  done
  # Only a stand-in's tree is taken off; the host's sysfs beneath it stays.
  while [ "$(top_mount FSTYPE /sys)" != sysfs ]; do
    umount -l /sys
  done
}

# A field of the mount that is seen at a mount point (the last one mounted there).
top_mount() {
  findmnt -n -o "$1" --mountpoint "$2" 2> /dev/null | tail -n 1
}

inside_namespace() {
  [ "$(top_mount SOURCE /dev)" = "$DEV_SOURCE" ]
}

# Runs in the new namespace: the host's /dev stays reachable under a staging point while the
# tmpfs is laid over /dev, then the staging point goes.
setup_namespace() {
  local sysfs=$1 dev=$2 stage node
  stage=$(mktemp -d /tmp/k4m-host-dev.XXXXXX)
  mount --rbind /dev "$stage"
  mount -t tmpfs -o mode=0755,nosuid,size=1m "$DEV_SOURCE" /dev

  for node in "${STANDARD_NODES[@]}"; do
    [ -e "$stage/$node" ] || continue
    : > "/dev/$node"
    mount --bind "$stage/$node" "/dev/$node"
  done
  for node in pts shm; do
    [ -d "$stage/$node" ] || continue
    mkdir "/dev/$node"
    mount --rbind "$stage/$node" "/dev/$node"
  done
  if [ -L "$stage/ptmx" ]; then
    cp -P "$stage/ptmx" /dev/ptmx
  elif [ -e "$stage/ptmx" ]; then
    : > /dev/ptmx
    mount --bind "$stage/ptmx" /dev/ptmx
  fi
  ln -s /proc/self/fd /dev/fd
  ln -s /proc/self/fd/0 /dev/stdin
  ln -s /proc/self/fd/1 /dev/stdout
  ln -s /proc/self/fd/2 /dev/stderr

  # A lazy unmount takes the whole copy with it; its mounts one by one cannot go where a user
  # namespace locks them to each other.
  umount -l "$stage"
  rmdir "$stage"
  plug "$sysfs" "$dev"
}

[ $# -ge 1 ] || usage
mode=$1
shift
case "$mode" in
  run)
    [ $# -ge 4 ] && [ "$3" = "--" ] || usage
    sysfs=$(readlink -f "$1") dev=$(readlink -f "$2")
    shift 3
    check_trees "$sysfs" "$dev"
    [ "$(id -u)" -eq 0 ] || fail "needs root to make a mount namespace"
    exec unshare --mount --propagation private -- "$BASH" "$(readlink -f "$0")" __inside "$sysfs" "$dev" -- "$@"
    ;;
  __inside)
    sysfs=$1 dev=$2
    shift 3
    setup_namespace "$sysfs" "$dev"
    exec "$@"
    ;;
  replug)
    [ $# -eq 2 ] || usage
    inside_namespace || fail "replug works only inside a namespace made by '$0 run'"
    sysfs=$(readlink -f "$1") dev=$(readlink -f "$2")
    check_trees "$sysfs" "$dev"
    unplug
    plug "$sysfs" "$dev"
    ;;
  *)
    usage
    ;;
esac
