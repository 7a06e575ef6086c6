// SPDX-License-Identifier: MIT
#pragma once

#include "convert/scale.h"

#include <string>
#include <string_view>

namespace gradix {

// One calculation line: the typed field first, then the other three in the order
// C, F, R, K, each value followed by "° X = " (inner) or "° X" (last), then
// lineStamp (empty, or beginning with a TAB), then CR LF. Field texts go in as
// they stand, blanks included. UTF-8 (the degree sign is U+00B0).
std::string reportLine(Scale typed, const FieldTexts& fields, std::string_view lineStamp);

// The same line appended to `line`, for callers that reuse one buffer.
void appendReportLine(std::string& line, Scale typed, const FieldTexts& fields,
                      std::string_view lineStamp);

} // namespace gradix
