// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gradix {

// The four scales, in the order in which every set of four is walked:
// Celsius, Fahrenheit, Reaumur, Kelvin (the fields Text1 to Text4).
enum class Scale : std::uint8_t { Celsius = 0, Fahrenheit = 1, Reaumur = 2, Kelvin = 3 };

inline constexpr std::array<Scale, 4> allScales{Scale::Celsius, Scale::Fahrenheit, Scale::Reaumur,
                                                Scale::Kelvin};

constexpr std::size_t indexOf(Scale s) {
    return static_cast<std::size_t>(s);
}

// The letter beside the field and in the report line: C, F, R, K.
constexpr char scaleLetter(Scale s) {
    return "CFRK"[indexOf(s)];
}

// The texts of the four entry fields, indexed by Scale. Texts are UTF-8.
using FieldTexts = std::array<std::string, 4>;

} // namespace gradix
