// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace gradix {

enum class Language : std::uint8_t { Russian, English };

// langFlag: 0 Russian, 1 English; any other value can only come from the file.
using LangFlag = std::int16_t;

// The language the start-up tick applies for a flag: English for 1, else Russian.
constexpr Language languageOf(LangFlag flag) {
    return flag == 1 ? Language::English : Language::Russian;
}

// The toggle of the language button: 0 becomes 1, anything else 0.
constexpr LangFlag toggledFlag(LangFlag flag) {
    return flag == 0 ? 1 : 0;
}

} // namespace gradix
