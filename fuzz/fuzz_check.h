// SPDX-License-Identifier: MIT
#pragma once

// A broken property stops the fuzzer with the texts involved; libFuzzer then
// saves the input that broke it as crash-<hash>.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace gradix::fuzz {

using Context = std::initializer_list<std::pair<const char*, std::string_view>>;

inline void printQuoted(const char* label, std::string_view text) {
    std::fprintf(stderr, "  %s: \"", label);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", byte);
        }
    }
    std::fputs("\"\n", stderr);
}

inline void require(bool holds, const char* property, Context context = {}) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "property broken: %s\n", property);
    for (const auto& [label, text] : context) {
        printQuoted(label, text);
    }
    std::abort();
}

// A double in the fewest digits that read back to it, for the messages above.
inline std::string shortest(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

inline std::string_view bytesOf(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace gradix::fuzz
