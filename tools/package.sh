#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package (installing what the build needs): a release build
# of the program alone, with Debian's own compiler and linker flags, then
# `cpack -G DEB`. The package lands in build-package/; its path is the last line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_ensure_packages "${GRADIX_BUILD_PACKAGES[@]}" "${GRADIX_PACKAGE_BUILD_PACKAGES[@]}"

build="$here/build-package"
cd "$here"
# Debian's hardening (stack protector, _FORTIFY_SOURCE, PIE, RELRO, BIND_NOW)
# as a Debian build applies it. CMake has no CPPFLAGS: they join CXXFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The same commit gives the same package, byte for byte, wherever the work
# tree is (dpkg-buildflags maps its path to "." in the debug information, which
# the build ID hashes). Every time stamp CPack writes (the ar members, the tar
# entries) is noon of the release day, the changelog's time, from
# CMakeLists.txt; rcc writes it for the resources too. The build is a clean
# one, as an earlier build's outputs (rcc's) may carry another time.
release_date=$(sed -n 's/^set(GRADIX_RELEASE_DATE \([0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\))$/\1/p' \
               "$here/CMakeLists.txt")
if [ -z "$release_date" ]; then
    echo "CMakeLists.txt sets no GRADIX_RELEASE_DATE YYYY-MM-DD." >&2
    exit 1
fi
SOURCE_DATE_EPOCH=$(date -u -d "$release_date 12:00:00" +%s)
export SOURCE_DATE_EPOCH
cmake -S "$here" --preset package -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" --clean-first
rm -f "$build"/gradix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/gradix_*.deb
