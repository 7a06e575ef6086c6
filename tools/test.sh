#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Gradix with its tests (installing what they need) and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_ensure_packages "${GRADIX_BUILD_PACKAGES[@]}" "${GRADIX_TEST_PACKAGES[@]}"
gradix_ensure_locale

build="$here/build-test"
cmake -S "$here" --preset dev >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
