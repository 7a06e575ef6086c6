# SPDX-License-Identifier: MIT
# Warnings on (fatal with GRADIX_WERROR), and the compiler may not fuse a
# multiply and an add: a fused (9/5)*x + 32 rounds once instead of twice and
# changes the last digit.
if(NOT MSVC)
    add_compile_options(-ffp-contract=off)
endif()
# Off by default so that a packager's newer compiler, with warnings of its own,
# still builds; the project's scripts and CI turn it on.
option(GRADIX_WERROR "Treat compiler warnings as errors" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
                        -Wshadow)
    if(GRADIX_WERROR)
        add_compile_options(-Werror)
    endif()
endif()
add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH
                        QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

option(GRADIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(GRADIX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

if(MSVC)
    # The Russian texts are UTF-8 literals; keep the same strictness as GCC.
    add_compile_options(/utf-8 /W4 /fp:precise)
    if(GRADIX_WERROR)
        add_compile_options(/WX)
    endif()
endif()
