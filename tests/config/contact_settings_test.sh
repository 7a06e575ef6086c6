#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the project (core only, so it is quick) with bad and good contact
# settings: each bad value stops the configuration with a message that names
# the setting and its rule; good values pass and reach the generated header as
# string literals.
#
#   contact_settings_test.sh CMAKE SOURCE_DIR GENERATOR
# The generator is the suite's own: a fresh machine has Ninja for it but not
# necessarily make, CMake's default.
set -uo pipefail
cmake=$1
source=$2
generator=$3
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
failed=0

good_email=borvin.mestrago@example.org
good_site=gradix.example.org
good_icq=123456789

# configure EMAIL SITE ICQ: the output in $output, the status returned. One
# build folder serves every case (the compiler is looked at once); all three
# settings are given every time, so an earlier bad value does not linger.
configure() {
    output=$("$cmake" -G "$generator" -S "$source" -B "$build" -DGRADIX_BUILD_GUI=OFF -DGRADIX_BUILD_TESTS=OFF \
        "-DGRADIX_CONTACT_EMAIL=$1" "-DGRADIX_CONTACT_SITE=$2" "-DGRADIX_CONTACT_ICQ=$3" 2>&1)
}

# accepted EMAIL SITE ICQ: configuring passes and the header holds the values.
accepted() {
    if ! configure "$@"; then
        echo "FAILED: email '$1', site '$2', icq '$3' were refused:"
        echo "$output" | sed 's/^/    /'
        failed=1
        return
    fi
    header="$build/generated/contact_settings.h"
    for line in "email[] = \"$1\";" "site[] = \"$2\";" "icq[] = \"$3\";"; do
        grep -qF "$line" "$header" || { echo "FAILED: $header lacks: $line"; failed=1; }
    done
}

# refused SETTING VALUE RULE: configuring with that one setting bad fails with
# a message naming the setting, quoting the value and stating the rule.
refused() {
    local email=$good_email site=$good_site icq=$good_icq
    case "$1" in
    GRADIX_CONTACT_EMAIL) email=$2 ;;
    GRADIX_CONTACT_SITE) site=$2 ;;
    GRADIX_CONTACT_ICQ) icq=$2 ;;
    esac
    if configure "$email" "$site" "$icq"; then
        echo "FAILED: $1='$2' was accepted"
        failed=1
        return
    fi
    # CMake wraps long messages: compare with the line breaks and indents folded.
    local flat
    flat=$(echo "$output" | tr '\n' ' ' | tr -s ' ')
    for part in "CMake Error" "$1 is \"$2\", which is not allowed" "$3"; do
        if [[ "$flat" != *"$part"* ]]; then
            echo "FAILED: $1='$2': the message lacks: $part"
            echo "$output" | sed 's/^/    /'
            failed=1
            return
        fi
    done
}

host_rule="labels of 1 to 63 letters, digits and hyphens"
email_rule="an e-mail address local@host"
icq_rule="digits only"
label63=$(printf 'a%.0s' {1..63}) # the longest label; 64 a's for the local part's limit

accepted "$good_email" "$good_site" "$good_icq"
accepted first.last+tag_1@mail-1.example.org "$label63.example.org" 42
accepted "${label63}a@$label63.example.org" Gradix-2.Example.ORG 0
accepted x@localhost localhost 007

refused GRADIX_CONTACT_SITE 'a;b' "$host_rule"
refused GRADIX_CONTACT_SITE 'a"b' "$host_rule"
refused GRADIX_CONTACT_SITE 'a#b' "$host_rule"
refused GRADIX_CONTACT_SITE 'http://gradix.example.org' "$host_rule"
refused GRADIX_CONTACT_SITE 'gradix.example.org/' "$host_rule"
refused GRADIX_CONTACT_SITE '' "$host_rule"
refused GRADIX_CONTACT_SITE '-gradix.example.org' "$host_rule"
refused GRADIX_CONTACT_SITE 'gradix-.example.org' "$host_rule"
refused GRADIX_CONTACT_SITE 'gradix..example.org' "$host_rule"
refused GRADIX_CONTACT_SITE 'gradix.example.org.' "$host_rule"
refused GRADIX_CONTACT_SITE "${label63}b.example.org" "$host_rule"
refused GRADIX_CONTACT_SITE 'gradix example.org' "$host_rule"
refused GRADIX_CONTACT_EMAIL 'me;x@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'me"x@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'me#x@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'me\x@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'me@exa;mple.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'me@' "$email_rule"
refused GRADIX_CONTACT_EMAIL '@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'a@b@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL '.me@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL 'me..too@example.org' "$email_rule"
refused GRADIX_CONTACT_EMAIL "${label63}ab@example.org" "$email_rule"
refused GRADIX_CONTACT_ICQ '12a' "$icq_rule"
refused GRADIX_CONTACT_ICQ '1;2' "$icq_rule"
refused GRADIX_CONTACT_ICQ '"1"' "$icq_rule"
refused GRADIX_CONTACT_ICQ '' "$icq_rule"
refused GRADIX_CONTACT_ICQ '-1' "$icq_rule"

[ "$failed" -eq 0 ] && echo "all contact settings cases passed"
exit "$failed"
