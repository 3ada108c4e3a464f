#!/usr/bin/env bash
# The build fails loudly: configuring a copy of the source tree in which one
# test folder's CMakeLists.txt is missing must fail, naming that folder.
#   missing_part.sh <source folder>
set -uo pipefail
src=${1:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The files the project tracks, without any build folder.
(cd "$src" && git ls-files -z 2>/dev/null || find . -path ./build -prune -o -type f -print0) |
  (cd "$src" && xargs -0 cp --parents -t "$work")
[[ -f $work/tests/screens/CMakeLists.txt ]] || { echo "FAIL: no tests/screens/CMakeLists.txt to remove"; exit 1; }
mv "$work/tests/screens/CMakeLists.txt" "$work/tests/screens/CMakeLists.txt.renamed"
if cmake -S "$work" -B "$work/build" -G Ninja >"$work/configure.log" 2>&1; then
  echo "FAIL: configure succeeded without tests/screens/CMakeLists.txt"
  exit 1
fi
grep -q "tests/screens" "$work/configure.log" || { cat "$work/configure.log"; echo "FAIL: the error does not name the folder"; exit 1; }
echo "PASS: configure failed, naming tests/screens"
