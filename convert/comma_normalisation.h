// SPDX-License-Identifier: MIT
#pragma once

#include "convert/scale.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gradix {

// commaToPoint: the same text with every ',' turned into '.', every other character
// (bytes of UTF-8 included) unchanged; no length limit.
std::string commaToPoint(std::string_view workText);

// normaliseFields over the four field texts: for each non-empty field, the text to write
// back (written even when commaToPoint changed nothing); nullopt for an empty field,
// which is left alone.
std::array<std::optional<std::string>, 4> normaliseFields(const FieldTexts& fields);

} // namespace gradix
