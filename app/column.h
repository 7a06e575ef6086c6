// SPDX-License-Identifier: MIT
#pragma once

#include "convert/scale.h"
#include "i18n/language.h"
#include "report/time_stamp.h"

#include <cstdio>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gradix {

// gradix --from SCALE [VALUE...]: each value, or each line of the input, as
// the window's report line for it, with no window.
struct ColumnRequest {
    Scale from = Scale::Celsius;
    bool stamp = false;                    // --stamp
    std::optional<Language> header{};      // --header ru|en
    bool crlf = false;                     // --crlf
    Language language = Language::Russian; // of the warnings and errors (--lang)
    bool fromArguments = false;            // the values below, else the input's lines
    std::vector<std::string> values{};     // bytes as given; "-" stands for the input's lines
};

// What the conversion takes from outside.
struct ColumnServices {
    std::string contactEmail;             // for the header
    std::function<LocalDateTime()> clock; // for --stamp
    std::string shortDatePattern;         // for --stamp
    std::istream* input = nullptr;        // the lines, when no value was given
    // How much of a line is read at a time, at least 2: a refused line is held
    // no longer than that (tests make it small to cross its edges often).
    std::size_t linePiece = std::size_t{1} << 16;
    std::FILE* output = stdout;
    std::FILE* errors = stderr;
};

// Prints the lines; warnings and refusals go to `errors` with the number of the
// value or line. A line that is no text (a NUL, bytes that are not UTF-8) is
// read to its end without being kept, however long it is. A value with no digit at all is refused:
// where the window reads an empty field as 0, in a column it is a missing reading. Returns 0 when
// every value converted, 1 when one was refused or the output or input failed.
int convertColumn(const ColumnRequest& request, const ColumnServices& services);

// Writes `bytes` to the standard output `output` and flushes it, so that a
// full disk or a closed pipe shows now and not, unseen, at exit. Returns ""
// once they are out, else the line for standard error that says why not.
std::string writeOutput(std::FILE* output, std::string_view bytes);

} // namespace gradix
