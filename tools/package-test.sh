#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package (tools/package.sh, from debian/) and checks it as a
# packager would: its contents and control fields, lintian without an error or
# a warning (each deliberate one is overridden, with its reason, in
# debian/gradix.lintian-overrides), that a second build from scratch gives the
# same file byte for byte (and, if not, which member and which files in it
# differ), then installs it with dpkg, runs /usr/bin/gradix --version and
# removes it again. Installing needs root.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_ensure_packages "${GRADIX_PACKAGE_TEST_PACKAGES[@]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "The package test installs the package with dpkg: run it as root (sudo $0)." >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' gradix 2>/dev/null | grep -q 'install ok installed'; then
    echo "A gradix package is already installed; the test would replace and remove it (dpkg -r gradix first)." >&2
    exit 1
fi

# The sources as the first build sees them, to tell a change to the work tree
# during the test (an editor, another checkout) from an unreproducible build.
sources() {
    { git -C "$here" ls-files -z -co --exclude-standard 2>/dev/null || true; } |
        { cd "$here" && xargs -0 -r sha256sum 2>/dev/null || true; } | sha256sum
}
before=$(sources)
deb=$(bash "$here/tools/package.sh" | tail -n 1)
version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
status=0
finding() {
    echo "FAIL: $1" >&2
    status=1
}

echo "== $(basename "$deb")"
dpkg-deb -c "$deb"
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/gradix \
         ./usr/share/applications/org.example.gradix.desktop \
         ./usr/share/metainfo/org.example.gradix.metainfo.xml \
         ./usr/share/icons/hicolor/16x16/apps/org.example.gradix.png \
         ./usr/share/icons/hicolor/32x32/apps/org.example.gradix.png \
         ./usr/share/icons/hicolor/48x48/apps/org.example.gradix.png \
         ./usr/share/icons/hicolor/64x64/apps/org.example.gradix.png \
         ./usr/share/icons/hicolor/128x128/apps/org.example.gradix.png \
         ./usr/share/icons/hicolor/256x256/apps/org.example.gradix.png \
         ./usr/share/icons/hicolor/scalable/apps/org.example.gradix.svg \
         ./usr/share/man/man1/gradix.1.gz \
         ./usr/share/doc/gradix/copyright \
         ./usr/share/doc/gradix/changelog.Debian.gz \
         ./usr/share/lintian/overrides/gradix; do
    grep -qxF "$f" <<<"$listing" || finding "the package lacks $f"
done

echo "== control"
dpkg-deb -f "$deb" Package Version Architecture Maintainer Depends Recommends Section Homepage
depends=$(dpkg-deb -f "$deb" Depends)
names() {
    grep -qE "(^|, )$1( |,|$)" <<<"$depends"
}
names fonts-liberation || finding "Depends does not name fonts-liberation: $depends"
# A Wayland-only session needs Qt's Wayland platform plugin.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qE "(^|, )qt6-wayland( |,|$)" <<<"$recommends" ||
    finding "Recommends does not name qt6-wayland: $recommends"
# The library packages differ between releases (libqt6core6 became
# libqt6core6t64): Depends must name the package of this system that ships
# the Qt widgets library and the C library the packaged program loads.
# With merged /usr a library's path as the loader finds it (/lib/...) or its
# real one (/usr/lib/...) may not be the one the package lists: each is tried.
owner() {
    local p found candidates=("$1" "$(readlink -f "$1")")
    for p in "${candidates[@]}"; do
        case "$p" in
        /usr/*) candidates+=("${p#/usr}") ;;
        *) candidates+=("/usr$p") ;;
        esac
    done
    for p in "${candidates[@]}"; do
        found=$(dpkg-query -S "$p" 2>/dev/null | grep -v '^diversion ' | head -n 1 | sed 's/[:,].*//') || true
        [ -n "$found" ] && echo "$found" && return 0
    done
    return 1
}
program=$(mktemp)
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/gradix >"$program"
chmod +x "$program"
for lib in libQt6Widgets.so.6 libc.so.6; do
    path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib { print $3 }')
    if [ -z "$path" ]; then
        finding "the packaged program does not load $lib"
    elif ! package=$(owner "$path"); then
        finding "no installed package ships $path"
    else
        echo "$lib: $path, from $package"
        names "$package" || finding "Depends does not name $package, which ships $lib: $depends"
    fi
done
rm -f "$program"
# The Debian revision names the release the package is built for, and the
# changelog's latest entry is this version.
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [[ "$release" =~ ^[0-9]+$ ]]; then
    [[ "$version" == *"~deb$release" ]] || finding "Version $version does not end in ~deb$release"
fi
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/gradix/changelog.Debian.gz \
            | gzip -dc | head -n 1)
[[ "$changelog" == "gradix ($version) "* ]] || finding "the changelog's latest entry is not $version: $changelog"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || finding "no Maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || finding "no Description"

echo "== lintian"
lintian --display-info --fail-on error,warning "$deb" || finding "lintian reports errors or warnings"

echo "== reproducibility"
# The build folder wiped and the package built again from scratch, later.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gradix-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
first="$scratch/first-$(basename "$deb")"
cp "$deb" "$first"
rm -rf "$here/build-package"
again=$(bash "$here/tools/package.sh" | tail -n 1)
if cmp -s "$first" "$again"; then
    echo "a second build is byte-identical: $(sha256sum "$again" | cut -d' ' -f1)"
elif [ "$(sources)" != "$before" ]; then
    finding "a second build differs from the first, but the work tree changed between them"
else
    finding "a second build differs from the first"
    # Which ar member differs, then which files of a differing tarball.
    mkdir "$scratch/1" "$scratch/2"
    (cd "$scratch/1" && ar x "$first")
    (cd "$scratch/2" && ar x "$again")
    diff <(ar tv "$first") <(ar tv "$again") >&2 || true
    for member in $(ar t "$first"); do
        cmp -s "$scratch/1/$member" "$scratch/2/$member" && continue
        echo "member $member differs" >&2
        case "$member" in
        *.tar*)
            diff <(tar -tvf "$scratch/1/$member" --full-time) \
                 <(tar -tvf "$scratch/2/$member" --full-time) >&2 || true
            for side in 1 2; do
                mkdir "$scratch/$side/${member%%.*}"
                tar -xf "$scratch/$side/$member" -C "$scratch/$side/${member%%.*}"
            done
            diff <(cd "$scratch/1/${member%%.*}" && find . -type f -exec sha256sum {} + | sort -k2) \
                 <(cd "$scratch/2/${member%%.*}" && find . -type f -exec sha256sum {} + | sort -k2) >&2 || true
            ;;
        esac
    done
fi
rm -rf "$scratch"
trap - EXIT

echo "== install, run, remove"
export DEBIAN_FRONTEND=noninteractive
trap 'dpkg -r gradix >/dev/null 2>&1 || true' EXIT
if ! dpkg -i "$deb"; then
    # Missing dependencies: let apt fetch them and finish the installation.
    apt-get -o DPkg::Lock::Timeout=600 install -f -y -qq --no-install-recommends >/dev/null \
        || finding "the package's dependencies could not be installed"
fi
out=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/gradix --version) || finding "/usr/bin/gradix --version failed"
echo "/usr/bin/gradix --version: $out"
[ "$out" = "Gradix $upstream" ] || finding "/usr/bin/gradix --version printed \"$out\", not \"Gradix $upstream\""
dpkg -r gradix
trap - EXIT
if [ -e /usr/bin/gradix ]; then
    finding "/usr/bin/gradix is still there after dpkg -r"
fi
[ "$status" -eq 0 ] && echo "package test passed: $(basename "$deb")"
exit "$status"
