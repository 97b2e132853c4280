#!/usr/bin/env bash
# Each test program named lists its tests with no display, an X platform that would need one, no
# home, runtime folder or font configuration, and no locale: listing starts no application.
# Usage: list_without_display_test.sh PROGRAM...
set -euo pipefail
nowhere=$(mktemp -d)
trap 'rmdir "$nowhere"' EXIT

failed=0
for program in "$@"; do
  status=0
  output=$(env -i PATH=/usr/bin:/bin HOME="$nowhere/home" XDG_RUNTIME_DIR="$nowhere/run" \
    FONTCONFIG_FILE="$nowhere/fonts.conf" QT_QPA_PLATFORM=xcb \
    "$program" --gtest_list_tests 2>&1) || status=$?
  name=$(basename "$program")
  if ((status != 0)); then
    echo "FAIL: $name --gtest_list_tests ended with status $status:"$'\n'"$output"
    failed=1
  elif ! grep -qE '^[A-Za-z_][A-Za-z0-9_/]*\.$' <<<"$output"; then
    echo "FAIL: $name --gtest_list_tests named no test suite:"$'\n'"$output"
    failed=1
  fi
done
exit $failed
