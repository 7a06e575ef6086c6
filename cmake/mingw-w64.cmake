# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64 (GCC 12):
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DGRADIX_BUILD_GUI=OFF
# tools/windows-test.sh does this, builds, and runs the tests under Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GRADIX_MINGW_TRIPLET x86_64-w64-mingw32)

# The -posix compilers: the plain x86_64-w64-mingw32-g++ is the win32-thread
# variant, whose standard library has no std::mutex or std::thread.
set(CMAKE_C_COMPILER ${GRADIX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GRADIX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${GRADIX_MINGW_TRIPLET}-windres)

# Look for headers, libraries and packages only in the Windows sysroot (and in
# folders added to the root path), never in the build machine's /usr: otherwise
# find_package(GTest) takes the Linux library. Programs still come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${GRADIX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static programs: a dynamically linked one needs libwinpthread-1.dll and the
# GCC runtime DLLs beside it, and without them Wine exits with code 53 while
# printing nothing when its debug output is off.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
