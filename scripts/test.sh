#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Warnings fail the build here, so the tree stays free of them.
bash scripts/build.sh -DTIDEWRIGHT_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --preset default -j "$(nproc)"
