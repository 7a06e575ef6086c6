// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace gradix {

// Six characters (lower-case letters and digits, safe on case-insensitive file
// systems) that make a temporary file name unlikely to be taken, mixed from a
// seed that each platform draws from its clock, process and a counter. A taken
// name is simply tried again: the file is created exclusively.
std::string temporaryNameSuffix(unsigned long long seed);

} // namespace gradix
