#!/usr/bin/env bash
# K4M_WARNINGS_AS_ERRORS and K4M_SANITIZE in one build folder configured again and again, as an IDE
# does when tests are turned on or off: at each configure, each follows K4M_BUILD_TESTS unless it
# was given ON or OFF, and a given value holds until it is given again (AUTO follows once more).
# Only configured, never built: build.ninja shows the flags that the build would use.
# Usage: build_options_test.sh SOURCE_DIR CMAKE CXX_COMPILER
set -euo pipefail
source_dir=$(realpath "$1")
cmake=$2
compiler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The options of each configure, in turn in the same folder | -Werror there | -fsanitize there
steps=(
  '|no|no'
  '-DK4M_BUILD_TESTS=ON|yes|yes'
  '-DK4M_SANITIZE=OFF|yes|no'
  '-DK4M_BUILD_TESTS=OFF -DK4M_SANITIZE=AUTO|no|no'
  '-DK4M_WARNINGS_AS_ERRORS=ON|yes|no'
)

# yes when build.ninja has flag, else no
has() {
  if grep -q -e "$1" "$work/build/build.ninja"; then echo yes; else echo no; fi
}

done_before=
for step in "${steps[@]}"; do
  IFS='|' read -r options werror sanitize <<<"$step"
  # shellcheck disable=SC2086  # the options are words
  if ! "$cmake" -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" $options \
      >"$work/configure.log" 2>&1; then
    fail "configure after [$done_before] with [$options] failed:"
    cat "$work/configure.log"
    exit 1
  fi
  [ "$(has -Werror)" = "$werror" ] ||
    fail "after [$done_before] then [$options]: -Werror should be there: $werror"
  [ "$(has -fsanitize)" = "$sanitize" ] ||
    fail "after [$done_before] then [$options]: -fsanitize should be there: $sanitize"
  done_before="$done_before${done_before:+, }$options"
done
exit "$failed"
