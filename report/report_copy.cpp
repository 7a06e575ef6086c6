// SPDX-License-Identifier: MIT
#include "report/report_copy.h"

namespace gradix {

// Builds the report in one string; append adds no line end, so each line must bring its own.
void ReportCopy::restart(std::string_view header) {
    text_.assign(header);
    text_ += "\r\n";
}

void ReportCopy::append(std::string_view line) {
    text_ += line;
}

std::string reportFileText(const ReportCopy& copy) {
    std::string bytes;
    // Room for the two bytes of reportFileEnd too, so neither addition reallocates.
    bytes.reserve(copy.text().size() + 2);
    bytes += copy.text();
    bytes += reportFileEnd;
    return bytes;
}

} // namespace gradix
