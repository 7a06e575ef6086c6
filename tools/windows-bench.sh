#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the Win32 gradix.exe under Wine against a bare Win32 window
# (bench/win32_floor.cpp) built the same way, on a private Xvfb in a fresh
# Wine prefix; then the sizes of both and of the Linux program. Not pass/fail.
#
#   tools/windows-bench.sh [--runs N]      (20 alternating rounds by default)
#
# Both programs come from one cross build of the windows-release preset
# (MinSizeRel, static, stripped), so the floor is linked as the program is.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_ensure_packages "${GRADIX_BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64-posix wine wine64 \
    python3 python3-xlib xvfb x11-utils locales
gradix_ensure_locale

runs=20
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: tools/windows-bench.sh [--runs N]" >&2; exit 2 ;;
    esac
done

build="$here/build-windows-bench"
cmake -S "$here" --preset windows-release -B "$build" -DGRADIX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target gradix gradix_win32_floor >/dev/null
# The Linux program as tools/run.sh builds it, for its size alone.
cmake -S "$here" --preset release >/dev/null
cmake --build "$here/build" --target gradix >/dev/null

echo "Gradix under Wine, $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) CPUs, $(date -u '+%Y-%m-%d %H:%M UTC')"
/usr/bin/python3 "$here/bench/wine_startup.py" --runs "$runs" "$build/win/gradix.exe" \
    "$build/bench/gradix_win32_floor.exe" "$here/build/app/gradix"
