#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Format and lint of the project's own C++ sources (tracked and new files,
# never the build folders):
#   1. tools/core_includes.py: each core folder includes only the folders its
#      library links itself, and links only the core folders it includes (an
#      include the wrong way fails here even where it would compile and link);
#   2. clang-format-19 --dry-run against the committed .clang-format: always
#      version 19, not the release's default clang-format, since versions lay
#      out the same style differently; so the verdict is the same on every
#      release. A release without clang-format-19 skips this check and says so;
#   3. the release's clang-tidy (14 on Debian 12, 19 on Debian 13) with the
#      checks of .clang-tidy over every source that a build compiles, from that
#      build's compile_commands.json.
# Prints each finding, then the files and counts; fails when there is any.
#
#   tools/lint.sh [build folder...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_clang
format_version=19
format=clang-format-$format_version
# The builds it reads are configured with their tests (which look for the test
# tools) and, for the fuzz targets, with clang: those packages come along; git
# lists the sources.
packages=("$GRADIX_CLANG_TIDY" "${GRADIX_CLANG_PACKAGES[@]}" git cmake ninja-build
          "${GRADIX_BUILD_PACKAGES[@]}" "${GRADIX_TEST_PACKAGES[@]}" libbenchmark-dev libx11-dev
          libxtst-dev libxdamage-dev)
if [ -n "$(gradix_missing_packages "$format")" ] && ! gradix_package_available "$format"; then
    format_missing=1
else
    format_missing=0
    packages+=("$format")
fi
# Asked only when something is missing (an empty list still reaches apt-get).
[ -z "$(gradix_missing_packages "${packages[@]}")" ] || gradix_ensure_packages "${packages[@]}"

# Each source is linted with the first build that compiles it: build-asan holds
# the program and the tests, build-bench the benchmarks, build-fuzz (clang) the
# fuzz targets. Each is configured (a missing one made) as tools/sanitize.sh,
# bench.sh and fuzz.sh configure it, so that its compile_commands.json follows
# the CMake files as they are now; configuring is enough: the generated headers
# (gradix_version.h, contact_settings.h) are written at configure time.
if [ "$#" -gt 0 ]; then
    builds=("$@")
else
    builds=("$here/build-asan" "$here/build-bench" "$here/build-fuzz")
    # build-<preset> is the folder of the preset of that name (CMakePresets.json).
    for preset in asan bench fuzz; do
        cmake -S "$here" --preset "$preset" >/dev/null
    done
fi

cd "$here"
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
                       grep -v '^build' | sort)
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
status=0

echo "== core includes against links"
python3 "$here/tools/core_includes.py" "$here" || status=1
echo

release=$(. /etc/os-release && echo "${PRETTY_NAME:-this release}")
if [ "$format_missing" -eq 1 ]; then
    echo "== clang-format $format_version: SKIPPED, $release has no $format package;"
    echo "   the formatting is NOT checked here (check it where $format exists)"
else
    echo "== clang-format $format_version ($("$format" --version | sed 's/.*version \([0-9.]*\).*/\1/'), ${#sources[@]} files)"
    : >"$log/format"
    for f in "${sources[@]}"; do
        [ -f "$f" ] || continue
        n=$("$format" --dry-run "$f" 2>&1 | grep -c ': warning:' || true)
        [ "$n" -eq 0 ] || echo "$n $f" >>"$log/format"
    done
    if [ -s "$log/format" ]; then
        status=1
        echo "not formatted (places to change, file); fix with $format -i FILE:"
        sed 's/^/  /' "$log/format"
    else
        echo "all formatted"
    fi
fi

# The sources of this tree that a build compiles, with that build; the others
# (another platform's, or not built here) are named at the end.
: >"$log/assigned"
for b in "${builds[@]}"; do
    case "$b" in /*) ;; *) b="$here/$b" ;; esac
    [ -f "$b/compile_commands.json" ] || continue
    # CMake writes absolute paths into "file".
    sed -n 's#^ *"file": "\(.*\)",\{0,1\}$#\1#p' "$b/compile_commands.json" |
        sed -n "s#^$here/##p" | sort -u | while read -r f; do
        grep -qxF "$f" <(cut -f2 "$log/assigned") || printf '%s\t%s\n' "$b" "$f" >>"$log/assigned"
    done
done
# A file, not a pipe into grep -q: with pipefail, cut killed by SIGPIPE when
# grep has its match would count as no match, and drop sources at random.
cut -f2 "$log/assigned" >"$log/assigned-files"
tidy=()
skipped=()
for f in "${sources[@]}"; do
    case "$f" in *.cpp) ;; *) continue ;; esac
    if grep -qxF "$f" "$log/assigned-files"; then
        tidy+=("$f")
    else
        skipped+=("$f")
    fi
done

echo
echo "== clang-tidy $GRADIX_CLANG_VERSION ($("$GRADIX_CLANG_TIDY" --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'), ${#tidy[@]} sources, $release)"
# Pairs of build and source, two arguments per clang-tidy run.
export GRADIX_CLANG_TIDY
grep -F -f <(printf '\t%s\n' "${tidy[@]}") "$log/assigned" | tr '\t' '\n' | tr '\n' '\0' |
    xargs -0 -P "$(nproc)" -n 2 sh -c '"$GRADIX_CLANG_TIDY" -p "$0" --quiet "$1"' >"$log/tidy" 2>/dev/null || true
# One finding per place and check, whichever source brought a header in.
grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): .*\[[a-z0-9.,-]+\]$' "$log/tidy" |
    sed -E ':a; s#/[^/]+/\.\./#/#; ta' | sort -u >"$log/findings" || true
if [ -s "$log/findings" ]; then
    status=1
    sed "s#^$here/##" "$log/findings"
    echo
    echo "findings per file:"
    sed -E "s#^$here/##; s#:[0-9]+:[0-9]+: .*##" "$log/findings" | sort | uniq -c | sort -rn | sed 's/^ */  /'
    echo "findings per check:"
    sed -E 's#.*\[([^]]+)\]$#\1#' "$log/findings" | sort | uniq -c | sort -rn | sed 's/^ */  /'
else
    echo "no findings"
fi
if [ "${#skipped[@]}" -gt 0 ]; then
    echo "not compiled by these builds (another platform's, or not built), not linted:"
    printf '  %s\n' "${skipped[@]}"
fi
[ "$format_missing" -eq 0 ] || echo "clang-format $format_version SKIPPED on $release: formatting not checked"
exit "$status"
