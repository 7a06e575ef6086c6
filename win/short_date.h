// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace gradix::win {

// A Windows short-date picture (LOCALE_SSHORTDATE: "dd.MM.yyyy", "M/d/yyyy",
// "d/M/y", "gg y/M/d") in the pattern form the time stamp reads
// (report/time_stamp.h): the same d, M and quotes, a single y widened to yy
// (the stamp shows the century either way), the era (g, gg) left out.
std::string stampPattern(std::wstring_view windowsPicture);

// The user's short-date pattern in that form.
std::string userShortDatePattern();

} // namespace gradix::win
