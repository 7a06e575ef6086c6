#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmarks, outside the pass/fail test suite. Each prints its ratio to a floor
# measured in the same run:
#   conversion  one Enter conversion against from_chars + four to_chars (goal <= 2x)
#   report      the report stage at 1, 1,000 and 100,000 lines against the same
#               durability (write, fsync, rename, fsync of the folder) of the same
#               bytes, plain write() beside it (goal <= 1.5x at 100,000 lines)
#   enter       Enter to the Kelvin field repainted in the real program on Xvfb, at
#               0, 10,000 and 100,000 report lines, file and clipboard on against
#               both off (goal <= 1.5x), once more at 100,000 lines with 100 ms
#               added to each fsync (goal <= 1.5x), and the resident memory's
#               growth per byte of report text (goal <= 2); the same growth after
#               a flood of 20,000 and of 100,000 Enters sent as fast as the X
#               server takes them, the median of three floods each (goal <= 1.5),
#               and the resident memory after ten pastes of the 100,000-line
#               report (goal: within 1 MiB)
#   startup     start-up and idle memory against bench/floor on Xvfb (goal <= 1.25x),
#               median of 30 alternating rounds with each round's ratio, idle
#               CPU over 30 s (goal under 1% of one core), and idle
#               wake-ups per second over 60 s against the timers' own 5 (goal <= 6)
#   column      1,000,000 lines through gradix --from C against from_chars + three
#               to_chars + one buffered write (goal <= 2.5x), and against the fair
#               floor that also reads each value back and writes the line's signs
#               (goal <= 1.5x)
#
#   tools/bench.sh [--quick] [conversion] [report] [enter] [startup] [column]   (all by default)
#
# --quick takes fewer repetitions and 10-second idle windows: a smoke run, not
# figures to publish. The report files go to a new folder under $GRADIX_BENCH_DIR
# (default $TMPDIR or /tmp): put it on the disk that holds the desktop folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_ensure_packages "${GRADIX_BUILD_PACKAGES[@]}" libbenchmark-dev libx11-dev libxtst-dev \
    libxdamage-dev xvfb xauth xclip

quick=0
parts=()
for a in "$@"; do
    case "$a" in
    --quick) quick=1 ;;
    conversion | report | enter | startup | column) parts+=("$a") ;;
    *) echo "usage: tools/bench.sh [--quick] [conversion] [report] [enter] [startup] [column]" >&2
       exit 2 ;;
    esac
done
[ "${#parts[@]}" -eq 0 ] && parts=(conversion report enter startup column)

# The same optimisation as the program that tools/run.sh builds.
build="$here/build-bench"
cmake -S "$here" --preset bench >/dev/null
cmake --build "$build" --target gradix gradix_floor gradix_bench_conversion \
    gradix_bench_report gradix_enter_bench gradix_slow_sync gradix_startup_bench \
    gradix_bench_column >/dev/null

repetitions=()
runs=(--runs 30 --cpu-seconds 30 --wake-seconds 60)
column_runs=(--runs 7)
enters=(--enters 100)
if [ "$quick" -eq 1 ]; then
    repetitions=(--benchmark_repetitions=3)
    runs=(--runs 3 --cpu-seconds 10 --wake-seconds 10)
    column_runs=(--runs 3)
    enters=(--enters 15 --no-split --floods 2000 --flood-runs 1 --pastes 2)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A home of its own: a desktop folder (so no message box comes before the
# window) and a language file (so no run writes one).
mkdir -p "$work/home/Desktop" "$work/config/gradix" "$work/runtime"
chmod 700 "$work/runtime"
printf ' 0 \r\n' >"$work/config/gradix/Setuplog.log"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

echo "Gradix benchmarks, $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) CPUs, $(date -u '+%Y-%m-%d %H:%M UTC')"
for part in "${parts[@]}"; do
    echo
    case "$part" in
    conversion)
        "$build/bench/gradix_bench_conversion" "${repetitions[@]}"
        ;;
    report)
        QT_QPA_PLATFORM=offscreen "$build/bench/gradix_bench_report" "${repetitions[@]}" 2>/dev/null
        ;;
    enter)
        # The program's own report file on the desktop of the home above.
        env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
            xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
            "$build/bench/gradix_enter_bench" "${enters[@]}" \
            --slow-sync "$build/bench/libgradix_slow_sync.so" --sync-delay-ms 100 "$build/app/gradix"
        ;;
    startup)
        # Both programs on the same X server, one after the other, alternately.
        env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
            xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
            "$build/bench/gradix_startup_bench" "${runs[@]}" \
            "$build/app/gradix" "$build/bench/floor/gradix_floor"
        ;;
    column)
        env -u DISPLAY -u WAYLAND_DISPLAY "$build/bench/gradix_bench_column" "$build/app/gradix" \
            "${column_runs[@]}"
        ;;
    esac
done
