// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace gradix {

// A local date and time, as the clock at the edge reads it.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1; // month 1..12
    int hour = 0, minute = 0, second = 0;
};

// The date in a short-date pattern of the kind QLocale reports ("dd.MM.yy",
// "M/d/yy", "yyyy-MM-dd", literals in single quotes), with a two-digit year
// widened to four digits: "03.11.2007", "11/3/2007", "2007-11-03".
std::string formatShortDate(const LocalDateTime& when, std::string_view shortDatePattern);

// nowStamp: TAB, "( ", hh:mm:ss (24-hour), four blanks, the date piece, " )".
// For dd.mm.yy and dd.mm.yyyy patterns it is 27 characters long.
std::string timeStamp(const LocalDateTime& when, std::string_view shortDatePattern);

} // namespace gradix
