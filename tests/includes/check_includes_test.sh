#!/usr/bin/env bash
# scripts/check-includes on small trees with one room of each kind and planted includes: what it
# must let pass, and for each offence the one line it must say. Each case is one include line in
# the file that it names; the check runs once over a tree that holds all the cases that must pass
# (it must pass that tree), once over a tree that holds all the offences (it must say each of them
# once, at its line, and nothing else), and once over a tree of its own for each case that adds
# files, since those files would change what the other cases include.
# Usage: check_includes_test.sh CHECK   (the path of scripts/check-includes)
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_tree() {
  mkdir -p "$1"
  cd "$1"
  mkdir -p device keycode keytables resources/dialogs bench tests/support tests/editor/helpers \
    editor/window editor/pages editor/dialogs editor/keytable editor/language editor/controls
  touch device/usb_device.h keycode/key_code.h keytables/key_tables.h resources/resource_ids.h \
    resources/dialogs/dialog_template.h editor/window/main_frame.h editor/pages/form_view_macro.h \
    editor/controls/qt_text.h editor/main.cpp bench/median.h tests/support/keyboard_model.h \
    tests/editor/helpers/modal_helper.h
  cd - >/dev/null
}

# including file | its include line | what the check must say ("" where it must pass) | a file to add
cases=(
  'editor/pages/p.cpp|#include "controls/qt_text.h"||'
  'editor/pages/p.cpp|#include "pages/form_view_macro.h"||'
  'editor/window/w.cpp|#include "resources/dialogs/dialog_template.h"||'
  'editor/main.cpp|#include "window/main_frame.h"||'
  'tests/editor/t_test.cpp|#include "helpers/modal_helper.h"||'
  'tests/editor/t_test.cpp|#include "tests/support/keyboard_model.h"||'
  'tests/editor/t_test.cpp|#include "window/main_frame.h"||'
  'bench/b.cpp|#include "bench/median.h"||'
  'editor/pages/p.cpp|#include "gtest/gtest.h"||'
  'editor/controls/c.cpp|#include <QString>||'
  'editor/controls/c.cpp|#include <gtest/gtest.h>||'
  'editor/pages/p.cpp|#include <controls/qt_text.h>||'
  'editor/pages/p.cpp|#include <median.h>||'
  'device/d.cpp|#include "keycode/key_code.h"||'
  'keytables/k.cpp|#include "keycode/key_code.h"||'
  'editor/pages/p.cpp|#include "window/main_frame.h"|"window/main_frame.h": pages/ includes from window/, which is above it|'
  'editor/controls/c.cpp|  #  include "pages/form_view_macro.h"|"pages/form_view_macro.h": controls/ includes from pages/, which is above it|'
  'editor/controls/c.cpp|#include <pages/form_view_macro.h>|<pages/form_view_macro.h>: controls/ includes from pages/, which is above it|'
  'editor/pages/p.cpp|#include "usb_device.h"|"usb_device.h" is no path from an include root: write "device/usb_device.h"|'
  'device/usb_device.cpp|#include "usb_device.h"|"usb_device.h" is no path from an include root: write "device/usb_device.h"|'
  'editor/controls/c.cpp|#include "dialogs/dialog_template.h"|"dialogs/dialog_template.h" is no path from an include root: write "resources/dialogs/dialog_template.h"|'
  'editor/pages/p.cpp|#include "editor/controls/qt_text.h"|"editor/controls/qt_text.h" is editor/controls/qt_text.h: write "controls/qt_text.h"|'
  'bench/b.cpp|#include "median.h"|"median.h" is no path from an include root: write "bench/median.h"|'
  'device/d.cpp|#include "window/main_frame.h"|"window/main_frame.h" is editor/window/main_frame.h: device/ includes only from device/|'
  'keytables/k.cpp|#include "device/usb_device.h"|"device/usb_device.h" is device/usb_device.h: keytables/ includes only from keytables/ and keycode/|'
  'keycode/k.h|#include "device/usb_device.h"|"device/usb_device.h" is device/usb_device.h: keycode/ includes only from keycode/|'
  'resources/r.cpp|#include "controls/qt_text.h"|"controls/qt_text.h" is editor/controls/qt_text.h: resources/ includes only from resources/|'
  'editor/controls/c.cpp|#include "tests/support/keyboard_model.h"|"tests/support/keyboard_model.h" is tests/support/keyboard_model.h: the editor includes nothing from tests/|'
  'editor/controls/c.cpp|#include "bench/median.h"|"bench/median.h" is bench/median.h: the editor includes nothing from bench/|'
  'editor/pages/p.cpp|#include "main.cpp"|"main.cpp" is editor/main.cpp, the program itself|'
  'tests/editor/t_test.cpp|#include "main.cpp"|"main.cpp" is editor/main.cpp, the program itself|'
  'editor/controls/c.cpp|#include "helpers/modal_helper.h"|"helpers/modal_helper.h" is tests/editor/helpers/modal_helper.h: the editor includes nothing from tests/|'
  'editor/widgets/x.cpp|#include "controls/qt_text.h"|editor/widgets/ is not among the editor'"'"'s folders in scripts/check-includes|'
  'tests/editor/t_test.cpp|#include "window/main_frame.h"|"window/main_frame.h" names both editor/window/main_frame.h tests/editor/window/main_frame.h|tests/editor/window/main_frame.h'
  'editor/pages/p.cpp|#include "other.h"|"other.h" is no path from an include root, and several files are named other.h|device/other.h keytables/other.h'
)

# Plant every case in its tree; planted[i] is "tree|file|line number" of case i.
planted=()
own=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file line says extra <<<"$entry"
  if [[ -n $extra ]]; then
    own=$((own + 1))
    tree=own$own
  elif [[ -z $says ]]; then
    tree=passing
  else
    tree=offending
  fi
  [[ -d $work/$tree ]] || make_tree "$work/$tree"
  mkdir -p "$work/$tree/$(dirname "$file")"
  printf '%s\n' "$line" >>"$work/$tree/$file"
  for add in $extra; do
    mkdir -p "$work/$tree/$(dirname "$add")"
    touch "$work/$tree/$add"
  done
  planted+=("$tree|$file|$(wc -l <"$work/$tree/$file")")
done

# One run of the check per tree, all at once.
trees=()
for dir in "$work"/*/; do
  tree=$(basename "$dir")
  trees+=("$tree")
  (
    status=0
    bash "$check" "$dir" >"$work/$tree.out" || status=$?
    echo "$status" >"$work/$tree.status"
  ) &
done
wait

failed=0
declare -A expected_offences
for i in "${!cases[@]}"; do
  IFS='|' read -r file line says extra <<<"${cases[$i]}"
  IFS='|' read -r tree _ at <<<"${planted[$i]}"
  output=$(<"$work/$tree.out")
  status=$(<"$work/$tree.status")
  offences=$(grep -c "^check-includes: $file:$at:" <<<"$output" || true)
  if [[ -z $says ]]; then
    if ((status != 0 || offences != 0)); then
      echo "FAIL: $file with $line should pass; the check said:"$'\n'"$output"
      failed=1
    fi
  else
    expected_offences[$tree]=$((${expected_offences[$tree]:-0} + 1))
    if ((status == 0)) || [[ $offences != 1 ]] || ! grep -qF "check-includes: $file:$at: $says" <<<"$output"; then
      echo "FAIL: $file with $line should fail once with: $says; the check said (status $status):"$'\n'"$output"
      failed=1
    fi
  fi
done
# Nothing but the planted offences: a tree of offences says no more lines than it holds cases.
for tree in "${trees[@]}"; do
  said=$(grep -cE '^check-includes: [^ ]+:[0-9]+: ' "$work/$tree.out" || true)
  if [[ $said != "${expected_offences[$tree]:-0}" ]]; then
    echo "FAIL: the check said $said offences in $tree, which holds ${expected_offences[$tree]:-0}:"$'\n'"$(<"$work/$tree.out")"
    failed=1
  fi
done
exit $failed
