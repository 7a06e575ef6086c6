// SPDX-License-Identifier: MIT
#include "sysinfo/temporary_name.h"

#include <string_view>

namespace gradix {

std::string temporaryNameSuffix(unsigned long long x) {
    // A 64-bit finaliser: neighbouring seeds give unrelated names.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += alphabet[x % alphabet.size()];
        x /= alphabet.size();
    }
    return suffix;
}

} // namespace gradix
