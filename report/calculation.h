// SPDX-License-Identifier: MIT
#pragma once

#include "convert/field_text.h"
#include "convert/scale.h"
#include "convert/scale_conversion.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gradix {

// The core of one Enter press in the field `typed`: normaliseFields over the four field
// texts, then the conversion from `typed` of the normalised texts.
struct Calculation {
    // normaliseFields's write-backs: the text for each non-empty field, nullopt for an
    // empty one. They are written even when the conversion is refused.
    std::array<std::optional<std::string>, 4> normalised;
    // nullopt: a reading or a result beyond the double range; nothing is
    // written or reported.
    std::optional<Conversion> conversion;
};
Calculation calculate(Scale typed, const FieldTexts& fields);

// One value as if typed alone into the field of `scale` and entered: the other
// three fields are empty or hold an earlier result, which the conversion
// overwrites either way, so the value alone decides the line.
struct TypedCalculation {
    enum class Outcome : std::uint8_t {
        Converted,
        OutOfRange, // the conversion refused it
        NotText,    // `fault` says why; the bytes never reach a field
    } outcome = Outcome::Converted;
    TextFault fault = TextFault::None;
    bool belowAbsoluteZero = false; // the window would open its warning
    // The report line (lineStamp and CR LF included); empty unless Converted.
    std::string line;
    // The fields and the conversion behind the line, kept from one call to
    // the next for their storage.
    FieldTexts fields;
    Conversion conversion;
};

// `bytes` become the field's text as a paste would put it there
// (toFieldText), then calculate() and reportLine() make the window's line.
// `result` is filled in place so that a long column reuses its storage.
void calculateTyped(Scale scale, std::string_view bytes, std::string_view lineStamp,
                    TypedCalculation& result);

} // namespace gradix
