#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, which must leave
# nothing in the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tmpdir.sh
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
private_tmpdir
ctest --preset default -j "$(nproc)"
left_in_tmpdir "the tests"
