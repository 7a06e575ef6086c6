#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the whole project (program, widget tests, end-to-end tests) with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan and runs the
# whole test suite there, LeakSanitizer on. Any report fails the test that
# made it, and so this script.
#
#   tools/sanitize.sh [ctest arguments]
#
# The whole suite runs leak-free on Debian 12's Qt 6.4 (offscreen and xcb) but
# for libdbus's own buffers, which tools/lsan.supp names with its reason: every
# other leak report is a finding.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
packages=("${GRADIX_BUILD_PACKAGES[@]}" "${GRADIX_TEST_PACKAGES[@]}")
# Asked only when something is missing (an empty list still reaches apt-get).
[ -z "$(gradix_missing_packages "${packages[@]}")" ] || gradix_ensure_packages "${packages[@]}"
gradix_ensure_locale

build="$here/build-asan"
cmake -S "$here" --preset asan >/dev/null
cmake --build "$build"

# abort_on_error gives a stop that no test can mistake for a pass; halt_on_error
# makes the first UBSan report final (the build also passes
# -fno-sanitize-recover=all). intercept_tls_get_addr=0: the runtime of GCC 12
# takes some dynamic TLS blocks of glibc >= 2.25 for old-style ones and the
# leak checker's tracer then crashes at exit ("Tracer caught signal 11", a
# "DTLS ... at 0x10f9" entry; google/sanitizers#1322). Without it, blocks
# reachable only from the dynamic TLS of loaded plugins are not scanned, which
# could only add leak reports, never hide one.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
