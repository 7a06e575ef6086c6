// SPDX-License-Identifier: MIT
#pragma once

#include "convert/scale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace gradix {

// One step of the conversion from an input field: either write a target field,
// or run the absolute-zero test on the Celsius field's current text.
struct ConversionStep {
    enum class Kind : std::uint8_t { Write, AbsoluteZeroTest } kind;
    Scale target; // meaningful for Write only
};

// The order of writes and the place of the test for an Enter in `input`:
//   Celsius    -> F, R, T, K      Fahrenheit -> C, R, T, K
//   Reaumur    -> C, F, T, K      Kelvin     -> C, T, F, R
std::span<const ConversionStep> conversionSteps(Scale input);

// What one conversion leaves behind.
struct Conversion {
    FieldTexts texts;               // all four field texts afterwards; the input's is unchanged
    double kelvinCheck = 0.0;       // reading of the Celsius text at the test, plus 273.15
    bool belowAbsoluteZero = false; // kelvinCheck <= 0: the warning opens
};

// Converts from the field `input`, given the four field texts (commas already
// normalised). Every rounding step is done in double, in the fixed order.
// Returns nothing (the calculation is refused whole) when the reading, any
// computed value, or the read-back of any written text is not a finite double.
std::optional<Conversion> convertFrom(Scale input, const FieldTexts& fields);

// The same into `result`, its strings' storage reused (a column converts line
// after line); returns false where the other returns nothing, `result` then
// holding no conversion.
bool convertFrom(Scale input, const FieldTexts& fields, Conversion& result);

} // namespace gradix
