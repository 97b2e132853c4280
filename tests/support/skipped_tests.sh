#!/usr/bin/env bash
# After ctest: each test that the last run skipped, with the reason it gave (the line after
# GoogleTest's "Skipped", such as "needs root: ..."), and how many were skipped for each need.
# Prints nothing where none was skipped.
#
#   skipped_tests.sh TEST_DIR
set -euo pipefail

log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0

# A test's block in the log starts with "N/M Test: NAME"; ctest tells a skip by "Skip regular
# expression found" (GoogleTest's "[  SKIPPED ]") or "Test Skipped" (a skip's exit code), and
# GoogleTest writes "FILE:LINE: Skipped" with the reason on the line below.
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; take = 0; next }
  take { reason = $0; take = 0; next }
  /: Skipped$/ && reason == "" { take = 1; next }
  /^Skip regular expression found/ || /^Test Skipped/ { print name "\t" (reason == "" ? "(no reason given)" : reason) }
' "$log" > "$1/Testing/Temporary/Skipped.txt"

skipped=$1/Testing/Temporary/Skipped.txt
[ -s "$skipped" ] || exit 0
echo
echo "Skipped, each with what it needs ($(wc -l < "$skipped") tests):"
sed 's/\t/: /; s/^/  /' "$skipped"
echo "Skipped by need:"
# The need is the reason without what the kernel said and the advice after it.
cut -f 2 "$skipped" | sed 's/ \[.*\]; [^;]*$//' | sort | uniq -c | sort -rn | sed 's/^ */  /'
