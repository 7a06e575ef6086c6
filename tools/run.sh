#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Gradix (installing what the build needs) and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_ensure_packages "${GRADIX_BUILD_PACKAGES[@]}"

build="$here/build"
cmake -S "$here" --preset release >/dev/null
cmake --build "$build" --target gradix

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available, so Gradix cannot open its window; run it under a virtual X server with: xvfb-run -a $build/app/gradix" >&2
    exit 1
fi
exec "$build/app/gradix" "$@"
