#!/usr/bin/env bash
# scripts/install-deps where there is no apt-get (as on Fedora, Arch or openSUSE): it installs
# nothing, names what the build needs and succeeds, so that the Makefile's targets go on to CMake.
# Usage: install_deps_test.sh SCRIPT   (the path of scripts/install-deps)
set -euo pipefail
script=$(realpath "$1")
empty=$(mktemp -d)
trap 'rmdir "$empty"' EXIT

status=0
output=$(env -i PATH="$empty" "$BASH" "$script" 2>&1) || status=$?
failed=0
if ((status != 0)); then
  echo "FAIL: without apt-get the script ended with status $status"
  failed=1
fi
for need in "nothing is installed" "Qt 6" "GoogleTest" "libfuse3" "README.md"; do
  if ! grep -qF "$need" <<<"$output"; then
    echo "FAIL: without apt-get the script does not say \"$need\""
    failed=1
  fi
done
((failed == 0)) || echo "the script said:"$'\n'"$output"
exit $failed
