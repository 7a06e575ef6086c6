# SPDX-License-Identifier: MIT
# The compiler settings as targets that each target links, not directory-wide
# flags: gradix_warnings (PRIVATE: warnings are a target's own business),
# gradix_sanitize (the sanitizers, for every program and library of a
# GRADIX_SANITIZE build) and gradix_qt_settings (the Qt targets' definitions).
# The conversion's -ffp-contract=off sits on gradix_convert (convert/CMakeLists.txt).

# Off by default so that a packager's newer compiler, with warnings of its own,
# still builds; the project's scripts and CI turn it on.
option(GRADIX_WERROR "Treat compiler warnings as errors" OFF)
add_library(gradix_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(gradix_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                           -Woverloaded-virtual -Wshadow $<$<BOOL:${GRADIX_WERROR}>:-Werror>)
elseif(MSVC)
    # The Russian texts are UTF-8 literals (/utf-8 rides here as every target
    # links this one); keep the same strictness as GCC.
    target_compile_options(gradix_warnings INTERFACE /utf-8 /W4 $<$<BOOL:${GRADIX_WERROR}>:/WX>)
endif()

option(GRADIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
add_library(gradix_sanitize INTERFACE)
if(GRADIX_SANITIZE)
    target_compile_options(gradix_sanitize INTERFACE -fsanitize=address,undefined
                           -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(gradix_sanitize INTERFACE -fsanitize=address,undefined)
endif()

add_library(gradix_qt_settings INTERFACE)
target_compile_definitions(gradix_qt_settings INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                           QT_NO_FOREACH QT_NO_URL_CAST_FROM_STRING
                           QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
