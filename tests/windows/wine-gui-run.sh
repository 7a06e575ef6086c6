#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one Windows test program that makes windows, under Wine on an X server
# of its own, for CTest:
#   wine-gui-run.sh <build dir> <program.exe> [arguments...]
#
# Wine creates no window without a display, so unlike wine-run.sh this one
# starts an Xvfb (with -noreset, so no client leaving resets it, on a free
# display number drawn at random) and uses a prefix of its own, which no
# headless program shares. Tests using it take turns (RESOURCE_LOCK
# wine_gui_prefix). The program's output goes to files first: Wine's
# background services inherit it, and CTest would wait for them otherwise.
set -u

build=$1
shift

export WINEPREFIX="$build/wineprefix-gui"
export HOME="$build/wine-gui-home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
export WINEDEBUG=-all
unset WAYLAND_DISPLAY
mkdir -p "$HOME"

for tool in Xvfb xdpyinfo wine wineserver; do
    if ! command -v "$tool" >/dev/null; then
        echo "wine-gui-run.sh: $tool is missing (packages xvfb, x11-utils, wine)" >&2
        exit 1
    fi
done

xvfb_pid=
scratch=$(mktemp -d)
finish() {
    wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap finish EXIT

# An X server on a display number nobody holds, waited for with a deadline.
for _ in $(seq 1 20); do
    number=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xvfb ":$number" -noreset -nolisten tcp -screen 0 1280x1024x24 >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    deadline=$((SECONDS + 15))
    while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$xvfb_pid" 2>/dev/null; do
        if xdpyinfo -display ":$number" >/dev/null 2>&1; then
            export DISPLAY=":$number"
            break 2
        fi
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
if [ -z "${DISPLAY:-}" ]; then
    echo "wine-gui-run.sh: no Xvfb came up" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi

wine "$@" >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
cat "$scratch/stdout"
cat "$scratch/stderr" >&2
if [ "$status" -ne 0 ]; then
    echo "wine-gui-run.sh: $(basename "$1") ended with status $status under wine" >&2
fi
exit "$status"
