// SPDX-License-Identifier: MIT
#include "win/short_date.h"

#include "win/ui/wide_text.h"

#include <windows.h>

namespace gradix::win {

std::string stampPattern(std::wstring_view picture) {
    std::wstring pattern;
    std::size_t i = 0;
    while (i < picture.size()) {
        const wchar_t c = picture[i];
        if (c == L'\'') {
            // A quoted literal, '' for a quote, runs as it is.
            const std::size_t end = picture.find(L'\'', i + 1);
            const std::size_t stop = end == std::wstring_view::npos ? picture.size() : end + 1;
            pattern.append(picture.substr(i, stop - i));
            i = stop;
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (c == L'y') {
            pattern.append(run >= 3 ? 4 : 2, L'y');
        } else if (c == L'g') {
            // The era and one blank that parts it from the date.
            if (i + run < picture.size() && picture[i + run] == L' ')
                ++run;
        } else {
            pattern.append(run, c);
        }
        i += run;
    }
    return utf8(pattern);
}

std::string userShortDatePattern() {
    wchar_t picture[96] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 96) <= 0)
        return "dd.MM.yyyy";
    return stampPattern(picture);
}

} // namespace gradix::win
