# SPDX-License-Identifier: MIT
# The contact settings are checked when the build is configured, so that no
# value can split a definition, end a string literal early or be cut at a '#'.
# They reach the program only through contact_settings.h, generated from
# ui/contact_settings.h.in into the build tree with the values as escaped string
# literals (gradix_contact_literal below), never as -D definitions.

# A host name of letters, digits and hyphens in dot-separated labels of 1 to 63
# characters, none beginning or ending with a hyphen, 253 characters at most.
set(gradix_host_label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
string(CONCAT gradix_host_rule "dot-separated labels of 1 to 63 letters, digits and hyphens, "
              "none beginning or ending with a hyphen, 253 characters at most")

function(gradix_is_host_name text result)
    set(ok FALSE)
    string(LENGTH "${text}" length)
    if(length GREATER 0 AND length LESS_EQUAL 253 AND
       "${text}" MATCHES "^${gradix_host_label}(\\.${gradix_host_label})*$")
        set(ok TRUE)
        string(REPLACE "." ";" labels "${text}")
        foreach(label IN LISTS labels)
            string(LENGTH "${label}" label_length)
            if(label_length GREATER 63)
                set(ok FALSE)
            endif()
        endforeach()
    endif()
    set(${result} ${ok} PARENT_SCOPE)
endfunction()

function(gradix_contact_invalid setting rule)
    message(FATAL_ERROR "${setting} is \"${${setting}}\", which is not allowed: it must be "
                        "${rule}. Set it with -D${setting}=<value>.")
endfunction()

# The web site: a bare host name, opened as http://<host>.
gradix_is_host_name("${GRADIX_CONTACT_SITE}" site_ok)
if(NOT site_ok)
    gradix_contact_invalid(GRADIX_CONTACT_SITE "a bare host name: ${gradix_host_rule}")
endif()

# The e-mail address: local@host. The local part takes letters, digits and
# . _ + - only (no dot first, last or twice in a row), 64 characters at most.
string(CONCAT email_rule "an e-mail address local@host: the local part of 1 to 64 letters, "
              "digits and . _ + - (no dot first, last or twice in a row), the host "
              "${gradix_host_rule}")
set(email_ok FALSE)
if("${GRADIX_CONTACT_EMAIL}" MATCHES "^([A-Za-z0-9_+-]+(\\.[A-Za-z0-9_+-]+)*)@([^@]*)$")
    set(email_local "${CMAKE_MATCH_1}")
    set(email_host "${CMAKE_MATCH_3}")
    string(LENGTH "${email_local}" email_local_length)
    gradix_is_host_name("${email_host}" email_host_ok)
    if(email_local_length LESS_EQUAL 64 AND email_host_ok)
        set(email_ok TRUE)
    endif()
endif()
if(NOT email_ok)
    gradix_contact_invalid(GRADIX_CONTACT_EMAIL "${email_rule}")
endif()

# The source repository, which the Debian package names as its Vcs-Git: an
# https address without blanks, quotes or '#'.
set(GRADIX_VCS_URL "https://${GRADIX_CONTACT_SITE}/git/gradix.git" CACHE STRING
    "The source repository's address (Vcs-Git in debian/control)")
if(NOT "${GRADIX_VCS_URL}" MATCHES "^https://[^ \t\"#]+$")
    gradix_contact_invalid(GRADIX_VCS_URL "an https:// address without blanks, quotes or '#'")
endif()

# The ICQ number, shown in the about window's title.
if(NOT "${GRADIX_CONTACT_ICQ}" MATCHES "^[0-9]+$")
    gradix_contact_invalid(GRADIX_CONTACT_ICQ "digits only, at least one")
endif()

# gradix_contact_literal(VAR text): VAR becomes a C++ string literal holding
# `text` exactly. Every character outside letters, digits and . _ + - @ is
# written as an octal escape, so no value can end the literal or start a
# comment, trigraph or line splice (the checks above already keep such
# characters out; this does not rely on them).
function(gradix_contact_literal variable text)
    set(literal "\"")
    string(LENGTH "${text}" length)
    if(length GREATER 0)
        math(EXPR last "${length} - 1")
        foreach(i RANGE ${last})
            string(SUBSTRING "${text}" ${i} 1 c)
            if(c MATCHES "^[A-Za-z0-9._+@-]$")
                string(APPEND literal "${c}")
            else()
                string(HEX "${c}" hex)
                math(EXPR code "0x${hex}")
                math(EXPR d1 "${code} / 64")
                math(EXPR d2 "(${code} / 8) % 8")
                math(EXPR d3 "${code} % 8")
                string(APPEND literal "\\${d1}${d2}${d3}")
            endif()
        endforeach()
    endif()
    string(APPEND literal "\"")
    set(${variable} "${literal}" PARENT_SCOPE)
endfunction()

gradix_contact_literal(GRADIX_CONTACT_EMAIL_LITERAL "${GRADIX_CONTACT_EMAIL}")
gradix_contact_literal(GRADIX_CONTACT_SITE_LITERAL "${GRADIX_CONTACT_SITE}")
gradix_contact_literal(GRADIX_CONTACT_ICQ_LITERAL "${GRADIX_CONTACT_ICQ}")

set(GRADIX_CONTACT_HEADER_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/ui/contact_settings.h.in
               ${GRADIX_CONTACT_HEADER_DIR}/contact_settings.h @ONLY)
