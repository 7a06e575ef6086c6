# SPDX-License-Identifier: MIT
# Sourced by run.sh and test.sh: makes sure the Debian packages a step needs are
# installed. As root it installs the missing ones; otherwise it prints the exact
# line to run and stops.

gradix_missing_packages() {
    local p missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ "${#missing[@]}" -gt 0 ] && printf '%s\n' "${missing[@]}"
    return 0
}

gradix_ensure_packages() {
    local missing
    mapfile -t missing < <(gradix_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Gradix needs these Debian packages first:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Another install may hold the package lock (a second build at the same
    # time): wait for it instead of failing.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# True when apt knows a version of the package it can install. A new machine
# (a minbase chroot) has no package lists yet: as root they are fetched once.
gradix_package_available() {
    local candidate
    candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
    if [ -z "$candidate" ] && [ "$(id -u)" -eq 0 ] && [ -z "${gradix_apt_updated:-}" ]; then
        gradix_apt_updated=1
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
    fi
    [ -n "$candidate" ] && [ "$candidate" != "(none)" ]
}

# The clang of this release, whose versioned packages differ from release to
# release: sets GRADIX_CLANG_VERSION to the major version that the release's
# `clang` (and so `clang++`) brings, GRADIX_CLANG_PACKAGES to that compiler
# with its runtime (libFuzzer and the sanitizers, libclang-rt-N-dev), and
# GRADIX_CLANG_TIDY to the clang-tidy of the same version.
gradix_clang() {
    local release
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    case "$release" in
    bookworm) GRADIX_CLANG_VERSION=14 ;;
    trixie) GRADIX_CLANG_VERSION=19 ;;
    *)
        gradix_package_available clang || true
        GRADIX_CLANG_VERSION=$(apt-cache depends clang 2>/dev/null |
                               sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1)
        if [ -z "$GRADIX_CLANG_VERSION" ]; then
            echo "Cannot tell which clang Debian '$release' offers (apt-cache depends clang)." >&2
            exit 1
        fi
        ;;
    esac
    GRADIX_CLANG_PACKAGES=(clang "clang-$GRADIX_CLANG_VERSION" "libclang-rt-$GRADIX_CLANG_VERSION-dev")
    GRADIX_CLANG_TIDY=clang-tidy-$GRADIX_CLANG_VERSION
}

# Building the program.
GRADIX_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libxcb1-dev
                       fonts-liberation)
# Running every test on top of that: GoogleTest, a comma-decimal locale, an X
# server, a client that sees it answer (xdpyinfo), two window managers (openbox,
# xfwm4) and a pager's requests to them (wmctrl), a Wayland compositor (weston,
# with Qt's Wayland platform), the manual page's renderers and the tools that
# use the real program as a person would.
GRADIX_TEST_PACKAGES=(libgtest-dev locales python3 xvfb xauth x11-utils xdotool xclip openbox
                      xfwm4 wmctrl weston qt6-wayland wl-clipboard
                      desktop-file-utils appstream at-spi2-core python3-pyatspi dbus-daemon
                      groff-base man-db)

# Building the Debian package from debian/ here (tools/package.sh): dpkg-dev,
# git to copy the work tree's files, then debian/control's Build-Depends;
# checking it: lintian, and ar (binutils) to name the members that differ
# when two builds do.
GRADIX_PACKAGE_BUILD_PACKAGES=(dpkg-dev git)
GRADIX_PACKAGE_TEST_PACKAGES=(lintian binutils)
# Building the source package and, from it, the binaries in clean chroots of
# each release, with lintian and autopkgtest there (tools/debian-source.sh).
GRADIX_DEBIAN_SOURCE_PACKAGES=(git dpkg-dev debhelper sbuild schroot debootstrap autopkgtest)

# ru_RU.UTF-8 is the comma-decimal locale the tests run under.
gradix_ensure_locale() {
    locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The tests need the ru_RU.UTF-8 locale: sudo sh -c \"sed -i 's/^# *ru_RU.UTF-8/ru_RU.UTF-8/' /etc/locale.gen && locale-gen\"" >&2
        exit 1
    fi
    sed -i 's/^# *\(ru_RU.UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
}
