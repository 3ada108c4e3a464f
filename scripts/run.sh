#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo game folder when it is
# missing and starts the editor.
#   run.sh               keeps an existing demo folder as it is (with your edits)
#   run.sh --fresh-demo  writes the demo folder afresh first
set -euo pipefail
cd "$(dirname "$0")/.."
fresh=""
case "${1-}" in
  "") ;;
  --fresh-demo) fresh=1 ;;
  *) echo "usage: bash scripts/run.sh [--fresh-demo]" >&2; exit 2 ;;
esac
bash scripts/deps.sh
bash scripts/build.sh
demo="$PWD/build/default/demo-game"
if [[ -n $fresh || ! -e $demo ]]; then
  build/default/bin/tidewright_make_demo "$demo"
  echo "Demo game folder (new): $demo"
else
  echo "Demo game folder: $demo"
  echo "  kept as it is, with any saves you made; for a fresh one: bash scripts/run.sh --fresh-demo"
fi
# Qt aborts without a display, with a message that speaks of reinstalling;
# say what is missing instead.
if [[ -z ${DISPLAY-} && -z ${WAYLAND_DISPLAY-} && -z ${QT_QPA_PLATFORM-} ]]; then
  echo "The editor is a desktop program and needs a display: neither DISPLAY nor WAYLAND_DISPLAY" >&2
  echo "is set. Run this from a graphical session (or an X server such as Xvfb with DISPLAY set)." >&2
  echo "It is built: build/default/bin/tidewright" >&2
  exit 1
fi
exec build/default/bin/tidewright
