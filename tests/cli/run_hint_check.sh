#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/run.sh on a machine with no display prints a way out that works as
# printed: without xvfb-run, first the Debian package that brings it (with
# sudo for a user who is not root); then the command, with the arguments given.
# A copy of the script runs, with a stand-in cmake, so that no build folder of
# the tree is touched.
#   run_hint_check.sh SOURCE_DIR
set -uo pipefail
source=$1
status=0
finding() {
    echo "$1"
    status=1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir -p "$tmp/tree/tools" "$tmp/bin" "$tmp/bin-xvfb"
cp "$source/tools/run.sh" "$source/tools/packages.sh" "$tmp/tree/tools/"
# The commands run.sh needs, and no xvfb-run among them.
for command in bash dirname dpkg-query grep id; do
    ln -s "$(command -v "$command")" "$tmp/bin/$command"
done
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
chmod 755 "$tmp/bin/cmake"
ln -s "$(command -v xvfb-run)" "$tmp/bin-xvfb/xvfb-run"
gradix="$tmp/tree/build/app/gradix"

# check NAME PATH WANTED_HINT [as a user]: run.sh -style Fusion "a b" prints
# the hint and exits 1.
check() {
    local name=$1 path=$2 want=$3 out rc
    shift 3
    out=$("$@" env -u DISPLAY -u WAYLAND_DISPLAY PATH="$path" \
        "$tmp/tree/tools/run.sh" -style Fusion "a b" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 1 ] || finding "$name: exit status $rc, not 1"
    grep -qF -- "; $want" <<<"$out" || finding "$name: the hint is not \"$want\": $out"
}
run="xvfb-run -a $gradix -style Fusion a\\ b"
check "root, no xvfb-run" "$tmp/bin" \
    "run it under a virtual X server: install xvfb (apt-get install xvfb), then: $run"
check "root, xvfb-run installed" "$tmp/bin:$tmp/bin-xvfb" \
    "run it under a virtual X server with: $run"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    check "a user, no xvfb-run" "$tmp/bin" \
        "run it under a virtual X server: install xvfb (sudo apt-get install xvfb), then: $run" \
        setpriv --reuid=65534 --regid=65534 --clear-groups
fi
# The package named is the one that brings xvfb-run.
owner=$(dpkg-query -S "$(readlink -f "$(command -v xvfb-run)")" 2>/dev/null | cut -d: -f1)
[ "$owner" = xvfb ] || finding "xvfb-run comes with the package '$owner', not xvfb"
exit "$status"
