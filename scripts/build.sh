#!/usr/bin/env bash
# Configures and builds with the project's preset; arguments go to the
# configure step (scripts/test.sh passes -DTIDEWRIGHT_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default "$@" >/dev/null
cmake --build --preset default
