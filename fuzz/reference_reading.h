// SPDX-License-Identifier: MIT
#pragma once

// A second reading of a field's text, written apart from convert/numeric_text
// so that the fuzz targets can compare the two readings byte for byte: here the
// blanks, tabs and line feeds are dropped from the whole text first, and the
// number is then matched on what is left.

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace gradix::fuzz {

inline bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the run of digits at the start of `text`.
inline std::size_t digitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isAsciiDigit(text[n])) {
        ++n;
    }
    return n;
}

// What the field reading must give for `text`: the nearest double to the number
// at its start ([+-] digits with at most one point, then E or e, [+-], digits),
// with ' ', '\t' and '\n' ignored wherever they stand; 0 when no digit starts it;
// +/-infinity beyond the double range; 0 (or a subnormal) below it.
inline double referenceReading(std::string_view text) {
    std::string packed;
    packed.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            packed += c;
        }
    }
    std::string_view rest(packed);

    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        rest.remove_prefix(1);
    }
    const std::size_t whole = digitRun(rest);
    std::size_t fraction = 0;
    bool point = false;
    if (whole < rest.size() && rest[whole] == '.') {
        point = true;
        fraction = digitRun(rest.substr(whole + 1));
    }
    if (whole + fraction == 0) {
        return 0.0;
    }
    std::size_t length = whole + (point ? 1 + fraction : 0);

    // The exponent, when E is followed by digits (after an optional sign).
    std::int64_t exponent = 0;
    if (length < rest.size() && (rest[length] == 'E' || rest[length] == 'e')) {
        std::size_t at = length + 1;
        const bool exponentNegative = at < rest.size() && rest[at] == '-';
        if (at < rest.size() && (rest[at] == '-' || rest[at] == '+')) {
            ++at;
        }
        const std::size_t exponentDigits = digitRun(rest.substr(at));
        if (exponentDigits > 0) {
            for (std::size_t i = at; i < at + exponentDigits; ++i) {
                exponent = exponent < 1'000'000'000 ? exponent * 10 + (rest[i] - '0') : exponent;
            }
            exponent = exponentNegative ? -exponent : exponent;
            length = at + exponentDigits;
        }
    }

    // from_chars takes "E+5" but no leading '+', so the sign stays outside.
    std::string number(rest.substr(0, length));
    if (const std::size_t e = number.find_first_of("Ee"); e != std::string::npos) {
        number[e] = 'e';
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Tell an overflow from an underflow by the power of ten of the first
        // nonzero digit: the digits are written d.ddd x 10^(whole - 1 - zeros + exponent).
        std::string digits(rest.substr(0, whole));
        if (point) {
            digits.append(rest.substr(whole + 1, fraction));
        }
        const auto zeros = static_cast<std::int64_t>(digits.find_first_not_of('0'));
        const std::int64_t power = static_cast<std::int64_t>(whole) - 1 - zeros + exponent;
        value = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != number.data() + number.size()) {
        return std::numeric_limits<double>::quiet_NaN(); // cannot happen: the caller sees it
    }
    return negative ? -value : value;
}

} // namespace gradix::fuzz
