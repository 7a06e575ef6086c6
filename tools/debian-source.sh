#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Gradix as Debian does, from a commit: the upstream tarball (git
# archive of the commit without debian/, gzip -n: the same commit gives the
# same bytes), the source package from debian/ (dpkg-buildpackage -S), and the
# binary packages from that source in a clean chroot of the release asked for
# (sbuild, in a schroot tarball made by sbuild-createchroot from the mirror
# apt is configured with, unpacked afresh for every build). Then, inside that
# release, lintian --pedantic on the source and the binary .changes (no error,
# no warning; overrides in debian/source/lintian-overrides and
# debian/gradix.lintian-overrides, each with its reason) and autopkgtest of
# the built package (debian/tests).
#
#   tools/debian-source.sh [--release CODENAME]... [--commit REV] [--dir DIR] [--fresh]
#
# --release: bookworm (Debian 12) or trixie (13), once or twice; this
# machine's release by default. --commit: HEAD by default. DIR (default
# /var/tmp/gradix-debian) gets the tarball and, per release, CODENAME/ with
# the packages, the .changes and the logs; chroots/ keeps the chroot tarballs
# for the next run (--fresh makes them anew). Each release's package is
# debian/changelog's version with ~debN added in an entry of its own
# (6.0-1~deb12, 6.0-1~deb13), so that the two builds differ in version as in
# their Depends. Needs root.
#
# Sourced (tools/package.sh does), it only defines the functions.

# gradix_release_number CODENAME: Debian's number of a supported release.
gradix_release_number() {
    case "$1" in
    bookworm) echo 12 ;;
    trixie) echo 13 ;;
    *) echo "Only bookworm (12) and trixie (13) are supported releases, not '$1'." >&2; return 1 ;;
    esac
}

# gradix_debian_check TREE: debian/ says what the project's settings say. The
# version and the date of the changelog's latest entry are the project's
# version and the noon of its release day; the maintainer's address, the
# Homepage and the Vcs-Git are the contact settings' defaults.
gradix_debian_check() {
    local tree=$1 problems=0 cmake="$1/CMakeLists.txt" version date email site vcs expected
    version=$(sed -n 's/^project(Gradix VERSION \([0-9.]*\) .*/\1/p' "$cmake")
    date=$(sed -n 's/^set(GRADIX_RELEASE_DATE \([0-9-]*\))$/\1/p' "$cmake")
    email=$(sed -n 's/^set(GRADIX_CONTACT_EMAIL "\([^"]*\)" CACHE .*/\1/p' "$cmake")
    site=$(sed -n 's/^set(GRADIX_CONTACT_SITE "\([^"]*\)" CACHE .*/\1/p' "$cmake")
    vcs=$(sed -n 's/^set(GRADIX_VCS_URL "\([^"]*\)" CACHE .*/\1/p' "$tree/cmake/ContactSettings.cmake")
    vcs=${vcs//\$\{GRADIX_CONTACT_SITE\}/$site}
    mismatch() {
        echo "debian/ and the project disagree: $1" >&2
        problems=1
    }
    local changelog="$tree/debian/changelog" control="$tree/debian/control"
    expected=$(dpkg-parsechangelog -l "$changelog" -S Version)
    [ "${expected%-*}" = "$version" ] ||
        mismatch "debian/changelog's latest version is $expected, the project's version $version"
    expected=$(date -u -R -d "$date 12:00:00")
    [ "$(dpkg-parsechangelog -l "$changelog" -S Date)" = "$expected" ] ||
        mismatch "debian/changelog's latest entry is not dated $expected"
    [[ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" == *"<$email>" ]] ||
        mismatch "debian/changelog's latest entry is not signed with <$email>"
    field() {
        sed -n "s/^$1: *//p" "$control" | head -n 1
    }
    [[ "$(field Maintainer)" == *"<$email>" ]] || mismatch "Maintainer is not at <$email>"
    [ "$(field Homepage)" = "https://$site/" ] || mismatch "Homepage is not https://$site/"
    [ -n "$vcs" ] && [ "$(field Vcs-Git)" = "$vcs" ] || mismatch "Vcs-Git is not GRADIX_VCS_URL ($vcs)"
    return "$problems"
}

# gradix_release_entry TREE CODENAME: puts the release's own entry on top of
# TREE/debian/changelog, with the latest entry's version plus ~debN, its
# maintainer, and its date one minute later (a new entry needs a later date;
# SOURCE_DATE_EPOCH, the package's time stamps, stays on the release day).
gradix_release_entry() {
    local tree=$1 codename=$2 number changelog="$1/debian/changelog" date
    number=$(gradix_release_number "$codename") || return 1
    date=$(date -u -R -d "@$(($(dpkg-parsechangelog -l "$changelog" -S Timestamp) + 60))")
    {
        printf 'gradix (%s~deb%s) %s; urgency=medium\n\n' \
            "$(dpkg-parsechangelog -l "$changelog" -S Version)" "$number" "$codename"
        printf '  * Built for Debian %s (%s).\n\n' "$number" "$codename"
        printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" "$date"
        cat "$changelog"
    } >"$changelog.new"
    mv "$changelog.new" "$changelog"
}

[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"

usage() {
    echo "usage: tools/debian-source.sh [--release CODENAME]... [--commit REV] [--dir DIR] [--fresh]" >&2
    exit 2
}
releases=()
rev=HEAD
dir=/var/tmp/gradix-debian
fresh=0
while [ "$#" -gt 0 ]; do
    case "$1" in
    --release) [ "$#" -ge 2 ] || usage; releases+=("$2"); shift 2 ;;
    --commit) [ "$#" -ge 2 ] || usage; rev=$2; shift 2 ;;
    --dir) [ "$#" -ge 2 ] || usage; dir=$2; shift 2 ;;
    --fresh) fresh=1; shift ;;
    *) usage ;;
    esac
done
[ "${#releases[@]}" -gt 0 ] || releases=("$(. /etc/os-release && echo "${VERSION_CODENAME:-}")")
for release in "${releases[@]}"; do
    gradix_release_number "$release" >/dev/null || exit 2
done
case "$dir" in /*) ;; *) dir="$PWD/$dir" ;; esac
if [ "$(id -u)" -ne 0 ]; then
    echo "The chroots are made and entered as root: sudo $0 ..." >&2
    exit 1
fi
gradix_ensure_packages "${GRADIX_DEBIAN_SOURCE_PACKAGES[@]}"

began=$(date +%s)
# since START: the seconds from START to now.
since() {
    echo "$(($(date +%s) - $1)) s"
}
arch=$(dpkg --print-architecture)
jobs=$(nproc)
commit=$(git -C "$here" rev-parse --verify "$rev^{commit}")
upstream=$(git -C "$here" show "$commit:CMakeLists.txt" |
           sed -n 's/^project(Gradix VERSION \([0-9.]*\) .*/\1/p')
[ -n "$upstream" ] || { echo "No project version in $commit's CMakeLists.txt." >&2; exit 1; }
mkdir -p "$dir/chroots"
orig="$dir/gradix_$upstream.orig.tar.gz"
git -C "$here" archive --format=tar --prefix="gradix-$upstream/" "$commit" -- . ':(exclude)debian' |
    gzip -9n >"$orig.new"
mv "$orig.new" "$orig"
echo "== $(basename "$orig") from $commit: $(sha256sum "$orig" | cut -d' ' -f1)"

# The mirror and the security archive apt is configured with (one-line and
# deb822 sources), as tools/release-chroot.sh finds them.
apt_sources() {
    grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        sed -E 's/^deb +(\[[^]]*\] +)?//; s/ .*//'
    sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n'
}
mirror=$(apt_sources | grep -v -- '-security' | grep -m1 'debian' || true)
security=$(apt_sources | grep -m1 -- '-security' || true)
mirror=${mirror:-http://deb.debian.org/debian}

# ensure_chroot CODENAME: the release's schroot, a minbase tarball with
# build-essential that every session unpacks anew, made unless it is there.
ensure_chroot() {
    local codename=$1 name="gradix-$1-$arch-sbuild" tarball="$dir/chroots/$1-$arch.tar" start
    local config extra=(--extra-repository="deb $mirror $codename-updates main")
    [ -z "$security" ] || extra+=(--extra-repository="deb $security $codename-security main")
    if [ "$fresh" -eq 0 ] && [ -f "$tarball" ] && schroot -l 2>/dev/null | grep -qx "chroot:$name"; then
        return 0
    fi
    for config in /etc/schroot/chroot.d/"$name"-*; do
        [ -e "$config" ] && rm -f "$config"
    done
    rm -rf "$tarball" "$dir/chroots/$codename-tree"
    echo "== making the $codename chroot $name from $mirror"
    start=$(date +%s)
    if ! sbuild-createchroot --components=main --chroot-prefix="gradix-$codename" "${extra[@]}" \
             --make-sbuild-tarball="$tarball" "$codename" "$dir/chroots/$codename-tree" "$mirror" \
             >"$dir/chroots/$codename.log" 2>&1; then
        tail -n 20 "$dir/chroots/$codename.log" >&2
        echo "sbuild-createchroot of $codename failed (log: $dir/chroots/$codename.log)." >&2
        return 1
    fi
    echo "   made in $(since "$start")"
}

# lint CODENAME OUT VERSION: lintian of the release, in a session of its
# chroot, on the source and the binary .changes.
lint() {
    local codename=$1 out=$2 version=$3 session place status=0
    session=$(schroot -b -d / -c "gradix-$codename-$arch-sbuild")
    place=$(schroot --location -c "session:$session")
    mkdir -p "$place/lint"
    cp "$out"/*.dsc "$out"/*.tar.* "$out"/*.changes "$out"/*.deb "$out"/*.buildinfo "$place/lint/"
    chmod -R a+rX "$place/lint"
    schroot -r -c "$session" -u root -d /lint -- sh -c \
        'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null' \
        >"$out/lintian-install.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        # Passed or failed by what it prints: Debian 12's lintian fails
        # --fail-on warning for an overridden warning it shows.
        schroot -r -c "$session" -u nobody -d /lint -- env HOME=/tmp lintian --pedantic --display-info \
            --show-overrides --fail-on none "gradix_${version}_source.changes" \
            "gradix_${version}_$arch.changes" >"$out/lintian.txt" 2>&1 || status=$?
        if [ "$status" -eq 0 ] && grep -q '^[EW]: ' "$out/lintian.txt"; then
            status=1
        fi
        echo "lintian $(schroot -r -c "$session" -d / -- dpkg-query -W -f='${Version}' lintian)," \
            "status $status" >>"$out/lintian.txt"
    else
        echo "lintian could not be installed in the $codename chroot (see lintian-install.log)" >"$out/lintian.txt"
    fi
    schroot -e -c "session:$session"
    return "$status"
}

# build CODENAME: the source package, the binaries, lintian and autopkgtest.
summary=()
build() {
    local codename=$1 out="$dir/$1" src version start status=0
    src="$out/gradix-$upstream"
    rm -rf "$out"
    mkdir -p "$out"
    cp "$orig" "$out/"
    tar -xzf "$orig" -C "$out"
    git -C "$here" archive --format=tar "$commit" debian | tar -xf - -C "$src"
    gradix_debian_check "$src" || return 1
    gradix_release_entry "$src" "$codename"
    version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)

    start=$(date +%s)
    (cd "$src" && dpkg-buildpackage -S -d -us -uc) >"$out/source.log" 2>&1 ||
        { tail -n 20 "$out/source.log" >&2; echo "dpkg-buildpackage -S failed" >&2; return 1; }
    rm -rf "$src"
    echo "== $codename: source package gradix_$version.dsc in $(since "$start")"

    ensure_chroot "$codename" || return 1
    start=$(date +%s)
    (cd "$out" && sbuild --chroot-mode=schroot --chroot="gradix-$codename-$arch-sbuild" \
        --dist="$codename" --arch="$arch" \
        --jobs="$jobs" --no-run-lintian --no-run-piuparts --no-run-autopkgtest \
        "gradix_$version.dsc") >"$out/sbuild.log" 2>&1 ||
        { tail -n 40 "$out/sbuild.log" >&2; echo "sbuild failed (log: $out/sbuild.log)" >&2; return 1; }
    echo "== $codename: built in $(since "$start"), with the tests (log: $out/sbuild.log):"
    (cd "$out" && ls gradix*.deb gradix*.changes | sed 's/^/   /')
    grep -E '^[0-9]+% tests passed|^Total Test time' "$out/gradix_${version}_$arch.build" |
        sed 's/^/   /' || true

    start=$(date +%s)
    lint "$codename" "$out" "$version" || status=1
    echo "== $codename: lintian --pedantic on the source and binary .changes, $(since "$start"):"
    sed 's/^/   /' "$out/lintian.txt"

    start=$(date +%s)
    autopkgtest --output-dir "$out/autopkgtest" --summary-file "$out/autopkgtest-summary" \
        --no-built-binaries "$out/gradix_$version.dsc" "$out/gradix_${version}_$arch.deb" \
        -- schroot "gradix-$codename-$arch-sbuild" >"$out/autopkgtest.log" 2>&1 || status=1
    echo "== $codename: autopkgtest in $(since "$start") (log: $out/autopkgtest.log):"
    sed 's/^/   /' "$out/autopkgtest-summary" 2>/dev/null || tail -n 20 "$out/autopkgtest.log"
    return "$status"
}

failed=0
for release in "${releases[@]}"; do
    start=$(date +%s)
    if build "$release"; then
        summary+=("Debian $(gradix_release_number "$release") ($release): passed in $(since "$start")")
    else
        summary+=("Debian $(gradix_release_number "$release") ($release): FAILED after $(since "$start")")
        failed=1
    fi
done
echo "== the source package of $commit, in $(since "$began"):"
printf '   %s\n' "${summary[@]}"
exit "$failed"
