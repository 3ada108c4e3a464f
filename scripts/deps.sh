#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need
# (clang and its sanitizer and libFuzzer runtimes for scripts/sanitize.sh),
# only those that are missing.
set -euo pipefail
# The two fonts stand in for 굴림 and 굴림체 where the system has neither;
# qt6-translations-l10n puts Qt's own buttons and dialogs into Korean.
pkgs=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
      libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick
      fonts-lexi-gulim fonts-noto-cjk qt6-translations-l10n
      clang libclang-rt-14-dev llvm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
