#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page renders without a warning, through groff as a reviewer runs
# it and through man as a user reads it, has its sections in the order of
# man-pages(7), and names every option that `gradix --help` lists, the version
# that `gradix --version` prints and the addresses for bugs that --help ends with.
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

# The sections man-pages(7) knows, in its order; the page's must be among
# them and in the same order.
known=(NAME SYNOPSIS CONFIGURATION DESCRIPTION OPTIONS "EXIT STATUS" "RETURN VALUE" ERRORS
    ENVIRONMENT FILES ATTRIBUTES VERSIONS STANDARDS HISTORY NOTES CAVEATS BUGS EXAMPLES
    AUTHORS "REPORTING BUGS" COPYRIGHT "SEE ALSO")
mapfile -t sections < <(sed -n 's/^\.SH *//p' "$page" | tr -d '"')
last=-1
for section in "${sections[@]}"; do
    place=-1
    for i in "${!known[@]}"; do
        [ "${known[$i]}" = "$section" ] && place=$i
    done
    if [ "$place" -lt 0 ]; then
        finding "the section \"$section\" is not one of man-pages(7)"
    elif [ "$place" -le "$last" ]; then
        finding "the section \"$section\" comes after \"${known[$last]}\", not before it"
    else
        last=$place
    fi
done

text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
# Every option of the help's list ("  -h, --help  ...") in the manual's.
mapfile -t options < <(printf '%s\n' "$help" | grep -oE '^  (-[a-z], )?--[a-z-]+' | tr ',' '\n' | tr -d ' ')
[ "${#options[@]}" -gt 0 ] || finding "no options found in the output of --help"
for option in "${options[@]}"; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || finding "the manual page does not name $option"
done
# The addresses at the help's end, in the manual's REPORTING BUGS.
bugs=$(sed -n '/^REPORTING BUGS$/,/^[A-Z]/p' <<<"$text")
for address in "$(sed -n 's/^Report bugs to: //p' <<<"$help")" \
    "$(sed -n 's/^Gradix home page: <\(.*\)>$/\1/p' <<<"$help")"; do
    [ -n "$address" ] || finding "the help does not end with where to report bugs"
    grep -qF -- "$address" <<<"$bugs" || finding "REPORTING BUGS does not name \"$address\""
done
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)
grep -qF -- "$version" <<<"$text" || finding "the manual page does not show \"$version\""
exit "$status"
