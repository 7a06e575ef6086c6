#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan
# on) in build-fuzz and runs each for the given time, all at once:
#
#   tools/fuzz.sh [seconds]     default 30; 0 only replays the seeds
#
# Each target runs twice: once with libFuzzer's usual input lengths, starting
# from its committed seeds in fuzz/corpus/<target>/ and keeping what it finds in
# build-fuzz/corpus/<target>/; and once on long inputs (<target>-long, up to
# 128 KiB), starting from the same seeds each repeated past 64 KiB. A crash or a
# broken property stops that run; its input is saved as
# build-fuzz/artifacts/<run>-crash-*, the time it took is printed and the script
# fails. Replay one with: build-fuzz/fuzz/fuzz_<target> <file>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
# The preset builds with clang++, the release's clang (14 on Debian 12, 19 on
# Debian 13); its libclang-rt-N-dev holds libFuzzer and the sanitizers.
gradix_clang
packages=(cmake ninja-build "${GRADIX_CLANG_PACKAGES[@]}")
# Asked only when something is missing (an empty list still reaches apt-get).
[ -z "$(gradix_missing_packages "${packages[@]}")" ] || gradix_ensure_packages "${packages[@]}"

seconds=${1:-30}
case "$seconds" in
'' | *[!0-9]*) echo "usage: tools/fuzz.sh [seconds]" >&2; exit 2 ;;
esac

build="$here/build-fuzz"
cmake -S "$here" --preset fuzz >/dev/null
cmake --build "$build"

targets=(read_number comma_to_point language_file report_line column running_report)
long_seed=65536  # the long runs' seeds are at least this long
long_max=131072  # and their inputs at most this long
mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# stretch SEED OUT: OUT holds SEED repeated until it is at least $long_seed bytes.
stretch() {
    [ -s "$1" ] || return 0
    cp "$1" "$2"
    while [ "$(stat -c %s "$2")" -lt "$long_seed" ]; do
        cat "$2" "$2" >"$2.next"
        mv "$2.next" "$2"
    done
}

# fuzz RUN TARGET ARGS...: runs the target, its output in logs/RUN.log and the
# milliseconds it ran in logs/RUN.ms.
fuzz() {
    local run=$1 target=$2 status=0 start
    shift 2
    start=$(date +%s%N)
    "$build/fuzz/fuzz_$target" -artifact_prefix="$build/artifacts/$run-" "$@" \
        >"$build/logs/$run.log" 2>&1 || status=$?
    echo $((($(date +%s%N) - start) / 1000000)) >"$build/logs/$run.ms"
    return "$status"
}

runs=()
pids=()
for t in "${targets[@]}"; do
    seeds="$here/fuzz/corpus/$t"
    long_seeds="$build/seeds/$t-long"
    rm -rf "$long_seeds"
    mkdir -p "$build/corpus/$t" "$build/corpus/$t-long" "$long_seeds"
    for f in "$seeds"/*; do
        stretch "$f" "$long_seeds/$(basename "$f")"
    done
    if [ "$seconds" -eq 0 ]; then
        fuzz "$t" "$t" -runs=0 "$seeds" &
        pids+=($!)
        fuzz "$t-long" "$t" -runs=0 -max_len="$long_max" "$long_seeds" &
        pids+=($!)
    else
        common=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
        fuzz "$t" "$t" "${common[@]}" "$build/corpus/$t" "$seeds" &
        pids+=($!)
        fuzz "$t-long" "$t" "${common[@]}" -max_len="$long_max" \
            "$build/corpus/$t-long" "$long_seeds" &
        pids+=($!)
    fi
    runs+=("$t" "$t-long")
done

failed=0
for i in "${!runs[@]}"; do
    r=${runs[$i]}
    log="$build/logs/$r.log"
    ms=$(cat "$build/logs/$r.ms" 2>/dev/null || echo 0)
    if wait "${pids[$i]}"; then
        inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        # The longest input a long run was allowed, as libFuzzer reports it.
        longest=$(grep -o 'lim: [0-9]*' "$log" | sed 's/lim: //' | sort -n | tail -1)
        if [ -z "$inputs" ]; then
            echo "$r: ok, seeds replayed"
        elif [ "$r" != "${r%-long}" ]; then
            echo "$r: ok, $inputs inputs in $seconds s, up to ${longest:-$long_max} bytes"
        else
            echo "$r: ok, $inputs inputs in $seconds s"
        fi
    else
        failed=1
        printf '%s: FAILED after %d.%03d s (log: %s)\n' "$r" $((ms / 1000)) $((ms % 1000)) "$log"
        grep -E 'property broken|ERROR: |runtime error|^  [a-z]+: "|Test unit written' \
            "$log" | head -20 | cut -c1-300 | sed 's/^/    /'
    fi
done
exit "$failed"
