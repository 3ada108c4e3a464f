#!/usr/bin/env bash
# Installs what is missing, builds, writes a demo game folder and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
demo="$PWD/build/default/demo-game"
if [[ -x build/default/bin/tidewright_make_demo ]]; then
  build/default/bin/tidewright_make_demo "$demo"
  echo "Demo game folder: $demo"
fi
exec build/default/bin/tidewright
