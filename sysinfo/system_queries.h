// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace gradix {

// What start-up asks the operating system in order to find the desktop folder.
// None of these throws, prints or keeps state; failures answer false or "".
// One implementation per platform (system_queries_posix.cpp, _win32.cpp),
// chosen by CMake. Texts and paths are UTF-8; the Windows layer converts them
// through the system's ANSI code page.

// True on a system of the NT platform (on POSIX: always true, a multi-user
// system with per-user profile folders).
bool isNtFamily();

// The current user's login name, or "" on failure or when it would not fit the
// 255-character buffer.
std::string userName();

// True when something (a folder, or a plain file) exists at `path`; false on any
// failure. The path is used unchanged.
bool folderExists(std::string_view path);

} // namespace gradix
