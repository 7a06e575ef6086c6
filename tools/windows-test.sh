#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the core and its tests for 64-bit Windows with mingw-w64 and runs
# them under Wine, headless (installing what that needs); builds gradix.exe, the
# zip and the installer (tools/windows-package.sh) and runs the program and the
# installer under Wine on private X servers. Extra arguments go to ctest, e.g.
# -R Windows98 or -L wine-gui. GRADIX_WINDOWS_BUILD names another build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
# wine64 runs the 64-bit programs; googletest brings the sources built here.
gradix_ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest locales
# gradix.exe's tests: X servers, typing, the clipboard, the installer, and the
# Linux program whose report lines they expect.
gradix_ensure_packages "${GRADIX_BUILD_PACKAGES[@]}" python3 xvfb x11-utils xdotool xclip \
    binutils-mingw-w64-x86-64 nsis zip
# Wine's ANSI code page follows the Unix locale: ru_RU.UTF-8 gives 1251.
gradix_ensure_locale

build="${GRADIX_WINDOWS_BUILD:-$here/build-windows}"
export WINEPREFIX="$build/wineprefix"
# wine-run.sh keeps one Wine server running for the prefix: stop it however
# the run ends.
trap 'wineserver -k 2>/dev/null || true' EXIT

ctest_args=()
if [ -f "$here/win/CMakeLists.txt" ]; then
    # The Linux program, for the report lines the Wine end-to-end test expects.
    cmake -S "$here" --preset release -B "$build/linux" -DGRADIX_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build/linux" --target gradix
    bash "$here/tools/windows-package.sh" --dir "$build/package" --build "$build/release"
else
    echo "windows-test.sh: this tree has no win/ yet: no gradix.exe to package and test" >&2
    ctest_args=(-LE wine-gui)
fi
version=$(sed -n 's/^project(Gradix VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")

cmake -S "$here" --preset windows-cross -B "$build" \
    -DGRADIX_REFERENCE_GRADIX="$build/linux/app/gradix" \
    -DGRADIX_WINDOWS_INSTALLER="$build/package/gradix-$version-windows-x86_64-setup.exe" >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "${ctest_args[@]}" "$@"
