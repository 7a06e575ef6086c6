// SPDX-License-Identifier: MIT
// The language file's reader never crashes and answers within its range: one of
// its three outcomes, the flag left at 0 on an error, Empty exactly for a file
// of blanks and line ends. Plain integers are checked against their own value,
// every file against a reading built apart (below), and the bytes written for
// any flag read back as that flag, whatever follows.

#include "fuzz/fuzz_check.h"
#include "fuzz/reference_reading.h"
#include "i18n/language_file.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using gradix::fuzz::require;
using Error = gradix::LanguageFileRead::Error;

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// For a file whose number is a plain integer (optional sign, digits, then a
// blank, a comma, a line end or the end): its value, or nothing when the file
// holds anything else. `tooLarge` is set when the digits exceed a long long.
bool plainInteger(std::string_view bytes, long long& value, bool& tooLarge) {
    std::size_t i = 0;
    while (i < bytes.size() && isSpace(bytes[i])) {
        ++i;
    }
    const std::size_t start = i;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        ++i;
    }
    const std::size_t digits = i;
    while (i < bytes.size() && isDigit(bytes[i])) {
        ++i;
    }
    if (i == digits || (i < bytes.size() && bytes[i] != ' ' && bytes[i] != ',' &&
                        bytes[i] != '\r' && bytes[i] != '\n')) {
        return false;
    }
    const char* first = bytes.data() + (bytes[start] == '+' ? start + 1 : start);
    const auto result = std::from_chars(first, bytes.data() + i, value);
    tooLarge = result.ec == std::errc::result_out_of_range;
    return true;
}

// The file read apart from parseLanguageFile: the first item is what stands
// between the leading blanks and line ends and the next blank, tab, comma or
// line end; its number is read as a field's text is, and rounded by the
// floating-point unit's own rounding to an integer (to nearest, half-way to
// even) before it must fit 16 bits.
gradix::LanguageFileRead referenceRead(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {Error::Empty, 0};
    }
    const std::string_view item =
        bytes.substr(first).substr(0, bytes.substr(first).find_first_of(" \t,\r\n"));
    const double value = gradix::fuzz::referenceReading(item);
    if (!std::isfinite(value)) {
        return {Error::Overflow, 0};
    }
    const double whole = std::nearbyint(value);
    if (whole < -32768.0 || whole > 32767.0) {
        return {Error::Overflow, 0};
    }
    return {Error::None, static_cast<gradix::LangFlag>(whole)};
}

const char* nameOf(Error error) {
    return error == Error::None ? "None" : error == Error::Empty ? "Empty" : "Overflow";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input = gradix::fuzz::bytesOf(data, size);
    const gradix::LanguageFileRead read = gradix::parseLanguageFile(input);

    require(read.error == Error::None || read.error == Error::Empty ||
                read.error == Error::Overflow,
            "one of the three outcomes", {{"input", input}});
    require(read.error == Error::None || read.flag == 0, "the flag stays 0 on an error",
            {{"input", input}});
    bool allSpace = true;
    for (const char c : input) {
        allSpace = allSpace && isSpace(c);
    }
    require((read.error == Error::Empty) == allSpace,
            "Empty exactly when the file holds nothing but blanks and line ends",
            {{"input", input}});

    long long value = 0;
    bool tooLarge = false;
    if (plainInteger(input, value, tooLarge)) {
        const bool fits = !tooLarge && value >= std::numeric_limits<gradix::LangFlag>::min() &&
                          value <= std::numeric_limits<gradix::LangFlag>::max();
        require(fits ? read.error == Error::None && read.flag == value
                     : read.error == Error::Overflow,
                "a plain integer reads as itself, or overflows beyond 16 bits", {{"input", input}});
    }

    const gradix::LanguageFileRead expected = referenceRead(input);
    const std::string got = std::string(nameOf(read.error)) + " " + std::to_string(read.flag);
    const std::string want =
        std::string(nameOf(expected.error)) + " " + std::to_string(expected.flag);
    require(read.error == expected.error && read.flag == expected.flag,
            "the file reads as the reading built apart reads it",
            {{"input", input}, {"read", got}, {"expected", want}});

    // The file as written for a flag taken from the input, with the input after it.
    if (size >= 2) {
        const auto flag = static_cast<gradix::LangFlag>(data[0] | (data[1] << 8));
        const std::string written = gradix::languageFileBytes(flag) + std::string(input.substr(2));
        const gradix::LanguageFileRead again = gradix::parseLanguageFile(written);
        require(again.error == Error::None && again.flag == flag,
                "the bytes written for a flag read back as that flag", {{"file", written}});
    }
    return 0;
}
