#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one Windows program under Wine, headless, for CTest:
#   wine-run.sh <build dir> <program.exe> [arguments...]
#
# The Wine prefix, its HOME and its drives live in the build tree, made once on
# first use. The program's output goes to files and is copied back afterwards:
# Wine's background services inherit the output of the process that starts
# them, and CTest would wait for them (seconds per test) if that were its pipe.
#
# Settings taken from the test's environment:
#   GRADIX_WINE_VERSION  Windows version the prefix reports to this program
#                        alone (e.g. win98), through its per-program defaults.
#   GRADIX_WINE_LANG     Unix locale of the run, ru_RU.UTF-8 unless set.
set -u

build=$1
shift
program=$1

export WINEPREFIX="$build/wineprefix"
export HOME="$build/wine-home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
export WINEDEBUG=-all
# Wine takes the ANSI code page from the Unix locale only: Russian gives 1251,
# C.UTF-8 gives 1252.
export LANG="${GRADIX_WINE_LANG:-ru_RU.UTF-8}"
export LC_ALL="$LANG"
# The user WNetGetUserA reports: Cyrillic with a blank, as on a Russian system.
export USER="Иван Петров" LOGNAME="Иван Петров"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"

# First use: create the prefix (about 7 s), one process at a time. D: and E:
# are folders of the build tree, so the desktop candidates on every drive can
# be tested; C: is the prefix's drive_c.
ready="$WINEPREFIX/.gradix-ready"
if [ ! -e "$ready" ]; then
    (
        flock 9
        if [ ! -e "$ready" ]; then
            wineboot --init </dev/null >"$build/wineprefix-init.log" 2>&1 || exit 1
            for drive in d e; do
                mkdir -p "$build/wine-drives/$drive"
                ln -sfn "$build/wine-drives/$drive" "$WINEPREFIX/dosdevices/$drive:"
            done
            touch "$ready"
        fi
    ) 9>"$build/wineprefix.lock" || {
        echo "wine-run.sh: could not create the Wine prefix; see $build/wineprefix-init.log" >&2
        exit 1
    }
fi

if [ -n "${GRADIX_WINE_VERSION:-}" ]; then
    key="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$program")"
    wine reg add "$key" /v Version /d "$GRADIX_WINE_VERSION" /f </dev/null >/dev/null 2>&1 || {
        echo "wine-run.sh: could not set $key Version=$GRADIX_WINE_VERSION" >&2
        exit 1
    }
fi

out=$(mktemp "$build/wine-run.XXXXXX.out")
err=$(mktemp "$build/wine-run.XXXXXX.err")
wine "$@" </dev/null >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit "$status"
