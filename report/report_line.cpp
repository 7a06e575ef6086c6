// SPDX-License-Identifier: MIT
#include "report/report_line.h"

#include <array>
#include <cstring>

namespace gradix {

namespace {

constexpr std::string_view degreeSign = "\xC2\xB0"; // U+00B0 in UTF-8

// The order of the pieces: the typed scale, then the other three in C, F, R, K order.
std::array<Scale, 4> pieceOrder(Scale typed) {
    std::array<Scale, 4> order{typed, typed, typed, typed};
    std::size_t next = 1;
    for (Scale s : allScales) {
        if (s != typed) {
            order[next++] = s;
        }
    }
    return order;
}

} // namespace

std::string reportLine(Scale typed, const FieldTexts& fields, std::string_view lineStamp) {
    std::string line;
    appendReportLine(line, typed, fields, lineStamp);
    return line;
}

void appendReportLine(std::string& line, Scale typed, const FieldTexts& fields,
                      std::string_view lineStamp) {
    const std::array<Scale, 4> order = pieceOrder(typed);
    // Four signs of the degree, a blank and a letter, three " = ", CR LF.
    constexpr std::size_t signs = 4 * (degreeSign.size() + 2) + std::size_t{3} * 3 + 2;
    std::size_t length = lineStamp.size() + signs;
    for (const std::string& field : fields) {
        length += field.size();
    }
    // Sized once and filled in place: a column makes a line per input line.
    const std::size_t start = line.size();
    line.resize(start + length);
    char* out = line.data() + start;
    const auto put = [&out](std::string_view piece) {
        if (!piece.empty()) { // an empty view may hold a null pointer
            std::memcpy(out, piece.data(), piece.size());
            out += piece.size();
        }
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Scale s = order[i];
        put(fields[indexOf(s)]);
        put(degreeSign);
        *out++ = ' ';
        *out++ = scaleLetter(s);
        if (i + 1 < order.size()) {
            put(" = ");
        }
    }
    put(lineStamp);
    put("\r\n");
}

} // namespace gradix
