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
    # xvfb-run comes with the xvfb package, which the build does not need: the
    # hint names it where it is missing, so that it works as printed.
    run=$(printf ' %q' xvfb-run -a "$build/app/gradix" "$@")
    if command -v xvfb-run >/dev/null; then
        hint="run it under a virtual X server with:$run"
    else
        sudo=
        [ "$(id -u)" -eq 0 ] || sudo="sudo "
        hint="run it under a virtual X server: install xvfb (${sudo}apt-get install xvfb), then:$run"
    fi
    echo "No display is available, so Gradix cannot open its window; $hint" >&2
    exit 1
fi
exec "$build/app/gradix" "$@"
