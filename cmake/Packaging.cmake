# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a release build makes
# gradix_<version>-1~deb<N>_<arch>.deb for Debian N (tools/package-test.sh
# builds and checks it).
include(GNUInstallDirs)

# A package is built for the release it is built on: its Depends name that
# release's library packages. Two releases' packages would otherwise share one
# name and version with different contents, which one archive cannot hold and
# apt takes for the same package (an upgrade to the next release would keep
# the old build). Hence the release in the Debian revision, 1~deb12 on Debian
# 12, 1~deb13 on 13: the later release's sorts higher, and both lower than a
# plain 1. Without a release number (testing, unstable) it is a plain 1.
cmake_host_system_information(RESULT os QUERY DISTRIB_ID DISTRIB_VERSION_ID
                              DISTRIB_VERSION_CODENAME)
list(GET os 0 os_id)
list(GET os 1 os_version)
list(GET os 2 os_codename)
set(GRADIX_PACKAGE_REVISION 1)
if(os_version MATCHES "^[0-9]+$")
    if(os_id STREQUAL "debian")
        set(os_id deb)
    endif()
    string(APPEND GRADIX_PACKAGE_REVISION "~${os_id}${os_version}")
endif()
set(GRADIX_PACKAGE_VERSION ${PROJECT_VERSION}-${GRADIX_PACKAGE_REVISION})
# The changelog's distribution: the release the package is made for.
set(GRADIX_PACKAGE_DISTRIBUTION unstable)
if(os_codename MATCHES "^[a-z]+$")
    set(GRADIX_PACKAGE_DISTRIBUTION ${os_codename})
endif()

set(GRADIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/gradix)
set(GRADIX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The changelog's date in the RFC 2822 form Debian wants, from the release day.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${GRADIX_RELEASE_DATE}")
set(year ${CMAKE_MATCH_1})
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
# Sakamoto's day of the week, 0 = Sunday.
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR index "${month} - 1")
list(GET month_offsets ${index} offset)
if(month LESS 3)
    math(EXPR year "${year} - 1")
endif()
math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekday_names ${weekday} weekday_name)
list(GET month_names ${index} month_name)
string(SUBSTRING "${GRADIX_RELEASE_DATE}" 0 4 release_year)
string(SUBSTRING "${GRADIX_RELEASE_DATE}" 8 2 release_day)
set(GRADIX_RELEASE_DATE_RFC2822 "${weekday_name}, ${release_day} ${month_name} ${release_year} 12:00:00 +0000")

# The copyright file and the changelog (compressed, without a time stamp, as
# Debian's policy asks) go to share/doc/gradix.
configure_file(${GRADIX_PACKAGING_DIR}/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${GRADIX_PACKAGING_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
               @ONLY)
find_program(GRADIX_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND ${GRADIX_GZIP} -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian VERBATIM)
add_custom_target(gradix_package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${GRADIX_DOC_DIR})
install(FILES ${GRADIX_PACKAGING_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME gradix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gradix)
set(CPACK_PACKAGE_VENDOR "the Gradix authors")
set(CPACK_PACKAGE_CONTACT "Borvin Mestrago <${GRADIX_CONTACT_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${GRADIX_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://${GRADIX_CONTACT_SITE}/)
# Depends: the libraries the binary links, found by dpkg-shlibdeps, and the
# fonts the fixed layout is measured with (without them the captions are
# clipped and the contact lines overlap).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
# Recommends: Qt's Wayland platform plugin. Without it, a session with only a
# Wayland display cannot start the program (it then says to install it); an X
# session does not need it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "temperature converter for Celsius, Fahrenheit, Réaumur and Kelvin
Gradix converts a temperature between the Celsius, Fahrenheit, Réaumur and
Kelvin scales in a small window: type a value into the field of one scale,
press Enter, and the three other fields show it converted. A result below
absolute zero is pointed out.

Every calculation can be kept in a report, in a text file on the desktop or on
the clipboard. The interface speaks English and Russian.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
