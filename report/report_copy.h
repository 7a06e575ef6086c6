// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace gradix {

// One running report copy (fileReport or clipReport): lines that each end in
// CR LF. Appending is amortised constant time per byte, so a long session costs
// linear time in all, not quadratic.
class ReportCopy {
public:
    // Drops every line and starts again with `header` + CR LF.
    void restart(std::string_view header);
    void append(std::string_view line);
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

private:
    std::string text_;
};

// The report file holds the copy followed by one more CR LF.
inline constexpr std::string_view reportFileEnd = "\r\n";
std::string reportFileText(const ReportCopy& copy);

} // namespace gradix
