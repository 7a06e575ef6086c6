// SPDX-License-Identifier: MIT
// The language file's reader never crashes and answers within its range: one of
// its three outcomes, the flag left at 0 on an error, Empty exactly for a file
// of blanks and line ends. Plain integers are checked against their own value,
// and the bytes written for any flag read back as that flag, whatever follows.

#include "fuzz/fuzz_check.h"
#include "i18n/language_file.h"

#include <charconv>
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
