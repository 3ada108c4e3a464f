#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, which must leave
# nothing in the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tmpdir.sh
bash scripts/deps.sh
# Warnings fail the build here, so the tree stays free of them.
bash scripts/build.sh -DTIDEWRIGHT_WERROR=ON
export QT_QPA_PLATFORM=offscreen
private_tmpdir
ctest --preset default -j "$(nproc)"
left_in_tmpdir "the tests"
