#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan
# on) in build-fuzz and runs each for the given time, all four at once:
#
#   tools/fuzz.sh [seconds]     default 30; 0 only replays the committed corpus
#
# Each target starts from its committed seeds in fuzz/corpus/<target>/ and keeps
# what it finds in build-fuzz/corpus/<target>/. A crash or a broken property
# stops that target; its input is saved as build-fuzz/artifacts/<target>-crash-*
# and the script fails. Replay one with: build-fuzz/fuzz/fuzz_<target> <file>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
# clang 14 is Debian 12's; libclang-rt-14-dev holds its libFuzzer and sanitizers.
packages=(cmake ninja-build clang libclang-rt-14-dev)
# Asked only when something is missing (an empty list still reaches apt-get).
[ -z "$(gradix_missing_packages "${packages[@]}")" ] || gradix_ensure_packages "${packages[@]}"

seconds=${1:-30}
case "$seconds" in
'' | *[!0-9]*) echo "usage: tools/fuzz.sh [seconds]" >&2; exit 2 ;;
esac

build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRADIX_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DGRADIX_SANITIZE=ON -DGRADIX_BUILD_GUI=OFF \
    -DGRADIX_BUILD_TESTS=OFF -DGRADIX_BUILD_FUZZ=ON >/dev/null
cmake --build "$build"

targets=(read_number tochka language_file report_line)
mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t"
    if [ "$seconds" -eq 0 ]; then
        args=(-runs=0 "$here/fuzz/corpus/$t")
    else
        args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              "$build/corpus/$t" "$here/fuzz/corpus/$t")
    fi
    "$build/fuzz/fuzz_$t" -artifact_prefix="$build/artifacts/$t-" "${args[@]}" \
        >"$build/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
        if [ -n "$runs" ]; then
            echo "$t: ok, $runs inputs in $seconds s"
        else
            echo "$t: ok, seed corpus replayed"
        fi
    else
        failed=1
        echo "$t: FAILED (log: $build/logs/$t.log)"
        grep -E 'property broken|ERROR: |runtime error|^  [a-z]+: "|Test unit written' \
            "$build/logs/$t.log" | head -20 | sed 's/^/    /'
    fi
done
exit "$failed"
