#!/usr/bin/env bash
# Starts a test program with root's rights where the kernel gives them to an ordinary user: as
# root of a user namespace of its own (the user's own id mapped to 0), in a mount namespace of its
# own, where it may mount tmpfs, bind and overlay mounts and FUSE, and make namespaces of its own;
# nothing it mounts is seen outside. Root, and a user whom the kernel refuses a user namespace, run
# the program as they are. What the program cannot do then, its tests skip, each with what it
# needs (tests/support/privilege.h), or fail where every privilege is expected (root, CI=true).
#
#   user_namespace.sh PROGRAM [ARG...]
set -euo pipefail

if [ "$(id -u)" -ne 0 ] && unshare --user --map-root-user --mount true 2> /dev/null; then
  exec unshare --user --map-root-user --mount -- "$@"
fi
exec "$@"
