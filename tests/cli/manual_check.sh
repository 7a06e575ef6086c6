#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page renders without a warning, through groff as a reviewer runs
# it and through man as a user reads it, and names every option that
# `gradix --help` lists and the version that `gradix --version` prints.
#   manual_check.sh MANUAL_PAGE PROGRAM
set -uo pipefail
page=$1
program=$2
status=0
finding() {
    echo "$1"
    status=1
}

out=$(groff -ww -z -man "$page" 2>&1) || finding "groff failed on $page"
[ -z "$out" ] || finding "groff -ww -z -man warns: $out"
for locale in C.UTF-8 C; do
    out=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) \
        || finding "man -l failed under LC_ALL=$locale"
    [ -z "$out" ] || finding "man --warnings -l under LC_ALL=$locale warns: $out"
done

text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
# Every option of the help's list ("  -h, --help  ...") in the manual's.
mapfile -t options < <(printf '%s\n' "$help" | grep -oE '^  (-[a-z], )?--[a-z-]+' | tr ',' '\n' | tr -d ' ')
[ "${#options[@]}" -gt 0 ] || finding "no options found in the output of --help"
for option in "${options[@]}"; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || finding "the manual page does not name $option"
done
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)
grep -qF -- "$version" <<<"$text" || finding "the manual page does not show \"$version\""
exit "$status"
