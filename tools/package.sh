#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package here, quickly, from debian/ as a Debian build does
# (dpkg-buildpackage -b, debhelper, Debian's flags and hardening from
# debian/rules), installing debian/control's Build-Depends first. The work
# tree as it is, committed or not, is copied to build-package/gradix-VERSION
# and gets this release's changelog entry (VERSION-1~debN); the package lands
# in build-package/; its path is the last line. The tests are left to
# tools/test.sh and to the source package's build (tools/debian-source.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
. "$here/tools/debian-source.sh"
gradix_ensure_packages "${GRADIX_PACKAGE_BUILD_PACKAGES[@]}"

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
upstream=$(sed -n 's/^project(Gradix VERSION \([0-9.]*\) .*/\1/p' "$here/CMakeLists.txt")
build="$here/build-package"
src="$build/gradix-$upstream"
# Always the same path, so that the same tree gives the same package byte for
# byte: dpkg-buildflags maps it to "." in the debug information, and every
# time stamp is the changelog's, noon of the release day (SOURCE_DATE_EPOCH).
rm -rf "$build"
mkdir -p "$src"
(cd "$here" && git ls-files -z --cached --others --exclude-standard | grep -zv '^build' |
     tar --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null) |
    tar -C "$src" -xf -
gradix_debian_check "$src"
gradix_release_entry "$src" "$codename"

if ! (cd "$src" && dpkg-checkbuilddeps -Pnocheck) 2>/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The package's Build-Depends are missing: sudo apt-get build-dep -Pnocheck $src" >&2
        exit 1
    fi
    echo "Installing the Build-Depends of debian/control" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq --no-install-recommends -Pnocheck "$src" >/dev/null
fi
(cd "$src" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
     dpkg-buildpackage -b -us -uc -Pnocheck) >"$build/build.log" 2>&1 ||
    { tail -n 40 "$build/build.log" >&2; echo "dpkg-buildpackage failed (log: $build/build.log)" >&2; exit 1; }
ls "$build"/gradix_*.deb
