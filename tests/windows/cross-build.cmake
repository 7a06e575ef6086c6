# SPDX-License-Identifier: MIT
# Included by tests/CMakeLists.txt in a cross build for Windows.
#
# GoogleTest is built from Debian's sources with the cross compiler: the
# installed libgtest is a Linux library. Every test program then runs under
# Wine through wine-run.sh, which keeps the Wine prefix in this build tree.

find_program(GRADIX_WINE wine)
find_program(GRADIX_WINESERVER wineserver)
if(NOT GRADIX_WINE OR NOT GRADIX_WINESERVER)
    message(FATAL_ERROR "The Windows tests run under Wine: install wine and wine64")
endif()

set(GRADIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built with the cross compiler")
if(NOT EXISTS ${GRADIX_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${GRADIX_GOOGLETEST_SOURCE}: install googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "GoogleTest without GoogleMock")
set(INSTALL_GTEST OFF CACHE BOOL "Do not install GoogleTest")
add_subdirectory(${GRADIX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
endif()

# Used by add_test and by gtest_discover_tests, for listing and for running.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR})
