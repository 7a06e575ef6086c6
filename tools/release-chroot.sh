#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on the other supported Debian release, in a fresh minbase
# chroot made here with debootstrap from the mirror apt is configured with:
# Debian 13 (trixie) on a Debian 12 host, Debian 12 (bookworm) on a Debian 13
# host. The chroot gets proc, sys, dev, dev/pts and a 1777 tmpfs on /dev/shm,
# and a copy of this work tree (tracked and new files, with .git) in /gradix;
# the command runs there as root with a clean environment, so that the
# project's scripts install what they need as on a new machine.
#
#   tools/release-chroot.sh [--release CODENAME] [--dir DIR] [--keep | --reuse [--drop]] COMMAND
#
# COMMAND is one shell command line, run by bash in /gradix. DIR defaults to
# build-chroot-CODENAME. Everything is unmounted and DIR removed when the run
# ends, whatever its outcome; --keep leaves DIR (unmounted) for a later
# --reuse, which skips debootstrap and refreshes /gradix but keeps its build
# folders (and also keeps DIR afterwards, unless --drop says to remove it):
# for several steps in one chroot, and quick rounds by hand. Needs root.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/packages.sh"

usage() {
    echo "usage: tools/release-chroot.sh [--release CODENAME] [--dir DIR] [--keep | --reuse] COMMAND" >&2
    exit 2
}

release=
dir=
keep=0
reuse=0
drop=0
while [ "$#" -gt 0 ]; do
    case "$1" in
    --release) [ "$#" -ge 2 ] || usage; release=$2; shift 2 ;;
    --dir) [ "$#" -ge 2 ] || usage; dir=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --reuse) reuse=1; keep=1; shift ;;
    --drop) drop=1; shift ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ "$#" -eq 1 ] || usage
command=$1
[ "$drop" -eq 0 ] || keep=0

if [ "$(id -u)" -ne 0 ]; then
    echo "A chroot is made and entered as root: sudo $0 ..." >&2
    exit 1
fi

host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -z "$release" ]; then
    case "$host" in
    bookworm) release=trixie ;;
    trixie) release=bookworm ;;
    *) echo "This host is Debian '$host'; name the chroot's release with --release." >&2; exit 2 ;;
    esac
fi
case "$release" in
bookworm) number=12 ;;
trixie) number=13 ;;
*) echo "Only bookworm (12) and trixie (13) are supported releases, not '$release'." >&2; exit 2 ;;
esac
dir=${dir:-$here/build-chroot-$release}
case "$dir" in /*) ;; *) dir="$PWD/$dir" ;; esac
root="$dir/root"

gradix_ensure_packages debootstrap git

# The mirror and the security archive apt is configured with (one-line and
# deb822 sources); Debian's own when none is found.
sources() {
    grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        sed -E 's/^deb +(\[[^]]*\] +)?//; s/ .*//'
    sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n'
}
mirror=$(sources | grep -v -- '-security' | grep -m1 . || true)
security=$(sources | grep -m1 -- '-security' || true)
mirror=${mirror:-http://deb.debian.org/debian}

mounted() {
    findmnt -rn -o TARGET | sed 's/\\x20/ /g' | grep -E "^$root(/|\$)" || true
}

# Ends what still runs inside (a test's leftover server), unmounts, and
# removes the chroot unless it is kept. Never removes a folder that still has
# something mounted below it.
cleanup() {
    local status=$? p m
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    for m in dev/shm dev/pts dev sys proc .; do
        if mountpoint -q "$root/$m" 2>/dev/null; then
            umount "$root/$m" 2>/dev/null || umount -l "$root/$m"
        fi
    done
    if [ -n "$(mounted)" ]; then
        echo "Still mounted below $root, so it is left in place:" >&2
        mounted >&2
    elif [ "$keep" -eq 0 ]; then
        rm -rf "$dir"
    fi
    exit "$status"
}

trap cleanup EXIT
if [ "$reuse" -eq 1 ] && [ -x "$root/usr/bin/apt-get" ]; then
    echo "== reusing the Debian $number ($release) chroot in $dir" >&2
else
    [ -z "$(mounted)" ] || { echo "Something is mounted below $root; not removing it." >&2; exit 1; }
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "== making a Debian $number ($release) minbase chroot in $dir from $mirror" >&2
    start=$(date +%s)
    if ! debootstrap --variant=minbase "$release" "$root" "$mirror" >"$dir/debootstrap.log" 2>&1; then
        tail -n 20 "$dir/debootstrap.log" >&2
        echo "debootstrap of $release failed (log: $dir/debootstrap.log)." >&2
        exit 1
    fi
    {
        echo "deb $mirror $release main"
        echo "deb $mirror $release-updates main"
        [ -z "$security" ] || echo "deb $security $release-security main"
    } >"$root/etc/apt/sources.list"
    # Packages installed inside start no services.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    echo "== made in $(($(date +%s) - start)) s" >&2
fi
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The root a mount point of its own, private, as a container's is: inside,
# unshare --mount can then make / private, and nothing mounted inside ever
# reaches the host.
mount --bind "$root" "$root"
mount --make-private "$root"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

# The work tree as it is now (committed or not), without the build folders;
# a reused chroot keeps the build folders of its copy.
mkdir -p "$root/gradix"
find "$root/gradix" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
cp -a "$here/.git" "$root/gradix/.git"
(cd "$here" && git ls-files -z --cached --others --exclude-standard | grep -zv '^build' |
     tar --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null) |
    tar -C "$root/gradix" -xf -

echo "== on Debian $number ($release), in a chroot: $command" >&2
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /gradix && eval "$1"' bash "$command"
