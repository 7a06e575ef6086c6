#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the core and its tests for 64-bit Windows with mingw-w64 and runs
# them under Wine, headless (installing what that needs). Extra arguments go to
# ctest, e.g. -R Windows98.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
# wine64 runs the 64-bit programs; googletest brings the sources built here.
gradix_ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest locales
# Wine's ANSI code page follows the Unix locale: ru_RU.UTF-8 gives 1251.
gradix_ensure_locale

build="$here/build-windows"
export WINEPREFIX="$build/wineprefix"
# wine-run.sh keeps one Wine server running for the prefix: stop it however
# the run ends.
trap 'wineserver -k 2>/dev/null || true' EXIT

cmake -S "$here" --preset windows-cross >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
