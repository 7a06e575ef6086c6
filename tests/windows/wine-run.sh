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
# One persistent Wine server serves the prefix from its first use on, until
# `wineserver -k` (tools/windows-test.sh stops it at its end). Wine's own
# server ends once its last program has ended, and a program that starts while
# it is shutting down may be killed with it, silently: the tests would fail by
# the timing of their neighbours.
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

# The persistent server of the prefix is the one whose process id is in this
# file, while that process is a Wine server started for this prefix.
server_pid_file="$build/wineserver.pid"
server_running() {
    local pid
    pid=$(cat "$server_pid_file" 2>/dev/null) || return 1
    case "$(readlink "/proc/$pid/exe" 2>/dev/null)" in
    */wineserver*) ;;
    *) return 1 ;;
    esac
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"
}

# Starts the server in its own session, so that a test's timeout does not end
# it, and waits until it takes connections (its socket is in its working
# folder). A server of the prefix that is still ending holds the prefix's lock:
# it is waited for first.
start_server() {
    local pid deadline
    mkdir -p "$WINEPREFIX"
    timeout 60 wineserver -w
    setsid wineserver -f -p </dev/null >>"$build/wineserver.log" 2>&1 9>&- &
    pid=$!
    echo "$pid" >"$server_pid_file"
    deadline=$((SECONDS + 30))
    # Until it has made its socket the process may still be setsid or Debian's
    # wineserver wrapper on its way to the server: only its end is a failure.
    until [ -S "/proc/$pid/cwd/socket" ] && server_running; do
        if ! grep -qs '^State:[[:space:]]*[^Z]' "/proc/$pid/status"; then
            echo "wine-run.sh: the Wine server ended at its start; see $build/wineserver.log" >&2
            return 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "wine-run.sh: the Wine server takes no connections after 30 s" >&2
            return 1
        fi
        sleep 0.05
    done
}

# Whether the desktop process (explorer.exe) of the prefix runs.
desktop_running() {
    local pid
    for pid in $(pgrep -f 'explorer\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            return 0
    done
    return 1
}

# One process at a time: start the server when none runs, and on first use
# create the prefix (about 7 s). D: and E: are folders of the build tree, so
# the desktop candidates on every drive can be tested; C: is the prefix's
# drive_c. The server and the programs that wineboot leaves running live on
# after this script: they must not hold the lock (descriptor 9).
ready="$WINEPREFIX/.gradix-ready-headless"
(
    flock 9
    server_running || start_server || exit 1
    if [ ! -e "$ready" ]; then
        wineboot --init </dev/null >"$build/wineprefix-init.log" 2>&1 9>&- || {
            echo "wine-run.sh: could not create the Wine prefix; see $build/wineprefix-init.log" >&2
            exit 1
        }
        # No test has a display: the windows of the tests that make some go
        # to Wine's null graphics driver. The desktop that wineboot started
        # chose its driver already; the next one, started once it has gone,
        # reads this.
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
            </dev/null >>"$build/wineprefix-init.log" 2>&1 9>&- || {
            echo "wine-run.sh: could not choose Wine's null graphics driver" >&2
            exit 1
        }
        wineboot --shutdown </dev/null >>"$build/wineprefix-init.log" 2>&1 9>&-
        deadline=$((SECONDS + 30))
        while desktop_running; do
            if [ "$SECONDS" -ge "$deadline" ]; then
                echo "wine-run.sh: the Wine desktop of the prefix does not end" >&2
                exit 1
            fi
            sleep 0.05
        done
        for drive in d e; do
            mkdir -p "$build/wine-drives/$drive"
            ln -sfn "$build/wine-drives/$drive" "$WINEPREFIX/dosdevices/$drive:"
        done
        touch "$ready"
    fi
) 9>"$build/wineprefix.lock" || exit 1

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
# The programs are GoogleTest's: a run of tests that ended with status 0
# closes with its "[  PASSED  ]" line, a listing prints the tests. A program
# whose Wine server went away was ended with status 0 wherever it was, and a
# run that printed nothing never got to its program: such a run fails.
problem=
if [ ! -s "$out" ]; then
    problem="it printed nothing"
elif [ "$status" -eq 0 ] && ! grep -q -e '--gtest_list_tests' <<<"$*" &&
    ! grep -q '^\[  PASSED  \] [0-9]* test' "$out"; then
    problem="its output stops before GoogleTest's closing lines"
fi
server_running || problem="${problem:+$problem; }the Wine server of the prefix has ended"
if [ -n "$problem" ] || [ "$status" -ne 0 ]; then
    printf 'wine-run.sh: %s ended with status %d under wine%s\n' "$(basename "$program")" \
        "$status" "${problem:+; $problem}" >&2
    [ -z "$problem" ] || [ "$status" -ne 0 ] || status=1
fi
rm -f "$out" "$err"
exit "$status"
