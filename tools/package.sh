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
cmake -S "$here" --preset package -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build"
rm -f "$build"/gradix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/gradix_*.deb
