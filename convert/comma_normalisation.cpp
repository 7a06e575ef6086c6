// SPDX-License-Identifier: MIT
#include "convert/comma_normalisation.h"

#include <algorithm>

namespace gradix {

std::string commaToPoint(std::string_view workText) {
    // Byte-wise is safe for UTF-8: no byte of a multi-byte sequence equals ','.
    std::string fixedText(workText);
    std::replace(fixedText.begin(), fixedText.end(), ',', '.');
    return fixedText;
}

std::array<std::optional<std::string>, 4> normaliseFields(const FieldTexts& fields) {
    std::array<std::optional<std::string>, 4> written;
    for (Scale scale : allScales) {
        const std::string& text = fields[indexOf(scale)];
        if (!text.empty()) {
            written[indexOf(scale)] = commaToPoint(text);
        }
    }
    return written;
}

} // namespace gradix
