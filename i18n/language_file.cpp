// SPDX-License-Identifier: MIT
#include "i18n/language_file.h"

#include "convert/numeric_text.h"
#include "i18n/problem_texts.h"
#include "sysinfo/file_store.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace gradix {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks, tabs and line ends before the number are passed over, as list input does.
bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The longest prefix of `text` that reads as a decimal number: sign, digits, an
// optional fraction and an optional exponent. Empty when no digit stands there.
std::string_view numberPrefix(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return {};
    }
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (i < text.size() && isDigit(text[i])) {
            while (i < text.size() && isDigit(text[i])) {
                ++i;
            }
            end = i;
        }
    }
    return text.substr(0, end);
}

// Half-way cases go to the even neighbour, as the platform's conversion to an
// integer rounds: 1.5 and 2.5 both read as 2.
double roundHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) {
        return below + 1.0;
    }
    if (fraction < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

} // namespace

std::string languageFileBytes(LangFlag flag) {
    const int value = flag;
    const unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    std::string bytes(1, value < 0 ? '-' : ' ');
    bytes.append(digits, end);
    bytes += " \r\n";
    return bytes;
}

// A fraction is rounded to the nearest integer, half-way to even ("1.5" reads 2).
// A file of nothing but blanks and line ends holds no number and fails like an
// empty one.
LanguageFileRead parseLanguageFile(std::string_view bytes) {
    std::size_t start = 0;
    while (start < bytes.size() && isLeadingSpace(bytes[start])) {
        ++start;
    }
    if (start == bytes.size()) {
        return {LanguageFileRead::Error::Empty, 0};
    }

    // Whatever follows the number (a blank, a comma, a line end, other text) ends it.
    std::string_view number = numberPrefix(bytes.substr(start));
    if (number.empty()) {
        return {LanguageFileRead::Error::None, 0};
    }
    // The field reading decides by magnitude: beyond the double range is
    // +/-infinity, too small to tell from 0 is 0.
    const double value = readNumber(number);
    if (!std::isfinite(value)) {
        return {LanguageFileRead::Error::Overflow, 0};
    }
    const double rounded = roundHalfToEven(value);
    if (rounded < std::numeric_limits<LangFlag>::min() ||
        rounded > std::numeric_limits<LangFlag>::max()) {
        return {LanguageFileRead::Error::Overflow, 0};
    }
    return {LanguageFileRead::Error::None, static_cast<LangFlag>(rounded)};
}

namespace {

// Reads and parses the file: the flag, or what kept it from being read.
struct FlagRead {
    LangFlag flag = 0;
    LanguageFileProblem problem;
};

FlagRead readFlag(const std::string& path) {
    using Kind = LanguageFileProblem::Kind;
    const FileReadResult read = readWholeFile(path);
    if (!read.status) {
        return {0, {.kind = Kind::NotRead, .path = path, .file = read.status}};
    }
    const LanguageFileRead parsed = parseLanguageFile(read.bytes);
    switch (parsed.error) {
    case LanguageFileRead::Error::None:
        return {parsed.flag, {}};
    case LanguageFileRead::Error::Empty:
        return {0, {.kind = Kind::NoNumber, .path = path}};
    case LanguageFileRead::Error::Overflow:
        return {0, {.kind = Kind::OutOfRange, .path = path}};
    }
    return {0, {.kind = Kind::NotRead, .path = path, .file = {FileError::Other, {}}}};
}

} // namespace

LanguageLoad loadLanguageFlag(const std::string& path) {
    LanguageLoad load;
    const FlagRead read = readFlag(path);
    if (read.problem.kind == LanguageFileProblem::Kind::NotRead &&
        read.problem.file.error == FileError::NotFound) {
        // A first run: the file is written holding Russian and read once more (the
        // store reads it back). A second failure is reported, not retried, so
        // start-up cannot loop.
        load.problem = writeLanguageFlag(path, 0);
        load.created = load.problem.none();
        return load;
    }
    load.problem = read.problem;
    load.flag = read.flag;
    return load;
}

LanguageFileProblem writeLanguageFlag(const std::string& path, LangFlag flag) {
    const FileResult written =
        writeWholeFileAtomically(path, languageFileBytes(flag), FileRole::Setting);
    if (!written) {
        return {.kind = LanguageFileProblem::Kind::NotWritten, .path = path, .file = written};
    }
    // The choice is remembered only if the next start can read it.
    FlagRead back = readFlag(path);
    if (!back.problem.none()) {
        back.problem.afterWrite = true;
        return back.problem;
    }
    if (back.flag != flag) {
        return {.kind = LanguageFileProblem::Kind::NotReadBack, .path = path};
    }
    return {};
}

std::string storeLanguageFlag(const std::string& path, LangFlag flag) {
    return languageFileProblemText(writeLanguageFlag(path, flag));
}

} // namespace gradix
