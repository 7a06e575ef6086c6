// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace gradix::win {

// The core's texts are UTF-8; Win32's wide functions take UTF-16.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

} // namespace gradix::win
