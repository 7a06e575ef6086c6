#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks that a desktop finds the
# program there: the binary, its menu entry, its description, its icons and
# its manual page.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
missing=0
for f in bin/gradix \
         share/applications/org.example.gradix.desktop \
         share/metainfo/org.example.gradix.metainfo.xml \
         share/icons/hicolor/16x16/apps/org.example.gradix.png \
         share/icons/hicolor/32x32/apps/org.example.gradix.png \
         share/icons/hicolor/48x48/apps/org.example.gradix.png \
         share/icons/hicolor/256x256/apps/org.example.gradix.png \
         share/icons/hicolor/scalable/apps/org.example.gradix.svg \
         share/man/man1/gradix.1.gz; do
    if [ ! -e "$prefix/$f" ]; then
        echo "not installed: $f"
        missing=1
    fi
done
[ -x "$prefix/bin/gradix" ] || { echo "bin/gradix is not executable"; missing=1; }
grep -qx 'Exec=gradix' "$prefix/share/applications/org.example.gradix.desktop" \
    || { echo "the menu entry does not start gradix"; missing=1; }
grep -qx 'Icon=org.example.gradix' "$prefix/share/applications/org.example.gradix.desktop" \
    || { echo "the menu entry does not name the installed icon"; missing=1; }
appstreamcli validate-tree --no-net "$prefix" >/dev/null \
    || { echo "appstreamcli rejects the installed tree"; missing=1; }
exit "$missing"
