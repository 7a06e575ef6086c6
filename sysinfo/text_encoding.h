// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace gradix {

// Converts UTF-8 text to the bytes of the system's 8-bit text files: unchanged on
// POSIX (UTF-8), the ANSI code page on Windows.
std::string toSystemEncoding(std::string_view utf8);
std::string fromSystemEncoding(std::string_view bytes);

} // namespace gradix
