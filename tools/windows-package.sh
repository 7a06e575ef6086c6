#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows distribution: gradix.exe cross-built in release (the
# windows-release preset: MinSizeRel, static, stripped), then beside it
#   gradix-VERSION-windows-x86_64.zip        the program, LICENSE.txt, README.txt
#   gradix-VERSION-windows-x86_64-setup.exe  a per-user installer (NSIS)
#
#   tools/windows-package.sh [--dir DIR] [--build DIR]
#
# The outputs go to DIR (default build-windows-package), the build to
# build-windows-release. The version and the release date come from
# CMakeLists.txt; every file in the zip carries noon of the release date, so
# two runs on one commit give the same zip and the same installer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"
gradix_ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    nsis zip

out="$here/build-windows-package"
build="$here/build-windows-release"
while [ $# -gt 0 ]; do
    case "$1" in
    --dir) out=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: tools/windows-package.sh [--dir DIR] [--build DIR]" >&2; exit 2 ;;
    esac
done

version=$(sed -n 's/^project(Gradix VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
release_date=$(sed -n 's/^set(GRADIX_RELEASE_DATE \([0-9-]*\))/\1/p' "$here/CMakeLists.txt")
if [ -z "$version" ] || [ -z "$release_date" ]; then
    echo "windows-package.sh: no version or GRADIX_RELEASE_DATE in CMakeLists.txt" >&2
    exit 1
fi
name="gradix-$version-windows-x86_64"

cmake -S "$here" --preset windows-release -B "$build" >/dev/null
cmake --build "$build" --target gradix
exe="$build/win/gradix.exe"

# A static program needs nothing beside it: it may import only DLLs that
# every Windows has, never the GCC runtime or winpthread.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
          tr 'A-Z' 'a-z' | sort -u)
foreign=$(grep -vxE 'kernel32\.dll|user32\.dll|gdi32\.dll|comctl32\.dll|comdlg32\.dll|shell32\.dll|ole32\.dll|oleaut32\.dll|advapi32\.dll|mpr\.dll|msvcrt\.dll|shlwapi\.dll|uxtheme\.dll|imm32\.dll|version\.dll|winmm\.dll|msimg32\.dll|usp10\.dll|api-ms-win-[a-z0-9-]*\.dll' <<<"$imports" || true)
if [ -n "$foreign" ]; then
    echo "windows-package.sh: gradix.exe imports DLLs a Windows system does not have:" $foreign >&2
    exit 1
fi

rm -rf "$out"
stage="$out/stage/$name"
mkdir -p "$stage"
cp "$exe" "$stage/gradix.exe"
# Texts for Windows: CR LF; the README starts with a byte order mark, so
# that every Notepad reads its UTF-8.
sed 's/$/\r/' "$here/LICENSE" >"$stage/LICENSE.txt"
{
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/win/installer/README.txt.in"
} >"$stage/README.txt"
chmod 755 "$stage" "$stage/gradix.exe"
chmod 644 "$stage/LICENSE.txt" "$stage/README.txt"
touch -d "$release_date 12:00:00 UTC" "$stage" "$stage"/*

# -X: no extra attributes (owner ids, Unix times); TZ=UTC: the DOS times the
# zip stores are noon whatever this machine's zone.
(cd "$out/stage" && TZ=UTC zip -q -X -9 "$out/$name.zip" "$name/" "$name/gradix.exe" \
    "$name/LICENSE.txt" "$name/README.txt")
touch -d "$release_date 12:00:00 UTC" "$out/$name.zip"

makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DSOURCE=$stage" \
    "-DOUTFILE=$out/$name-setup.exe" "$here/win/installer/gradix.nsi"
touch -d "$release_date 12:00:00 UTC" "$out/$name-setup.exe"
rm -rf "$out/stage"

echo "gradix.exe: $(stat -c %s "$exe") bytes; it imports: $(tr '\n' ' ' <<<"$imports")"
(cd "$out" && for f in "$name.zip" "$name-setup.exe"; do
    printf '%s  %s bytes  sha256 %s\n' "$out/$f" "$(stat -c %s "$f")" "$(sha256sum "$f" | cut -d' ' -f1)"
done)
