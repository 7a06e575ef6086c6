// SPDX-License-Identifier: MIT
#include "convert/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace gradix {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks a text with blanks, tabs and line feeds skipped wherever they stand.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // The next character that is not a blank, or '\0' at the end (a '\0' inside
    // the text cannot continue a number either, so the two need no telling apart).
    char peek() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) {
            ++pos_;
        }
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void take() { ++pos_; }
    std::size_t position() const { return pos_; }
    void rewind(std::size_t pos) { pos_ = pos; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Saturating so that absurdly long exponents or digit runs cannot wrap around.
constexpr std::int64_t saturation = std::int64_t{1} << 40;

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    const std::int64_t sum = a + b; // both operands stay within +/-2^41
    return sum > saturation ? saturation : (sum < -saturation ? -saturation : sum);
}

// Decimal exponent of the leading significant digit of a nonzero mantissa
// ("123.4" -> 2, "0.005" -> -3) with the exponent field added. Only its sign is
// needed: it tells an overflow from an underflow when from_chars reports a range
// error, since those lie near 1e+308 and 1e-324.
std::int64_t leadingDigitExponent(std::string_view mantissa, std::int64_t exponent) {
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_of("123456789");
    std::int64_t position = 0;
    if (point == std::string_view::npos || first < point) {
        const std::size_t integerEnd = point == std::string_view::npos ? mantissa.size() : point;
        position =
            static_cast<std::int64_t>(std::min<std::size_t>(integerEnd - first - 1, saturation));
    } else {
        position = -static_cast<std::int64_t>(std::min<std::size_t>(first - point, saturation));
    }
    return saturatingAdd(position, exponent);
}

} // namespace

double readNumber(std::string_view text) {
    Scanner scanner(text);

    bool negative = false;
    if (scanner.peek() == '+' || scanner.peek() == '-') {
        negative = scanner.peek() == '-';
        scanner.take();
    }

    // The number's characters without blanks and without its sign: from_chars
    // takes no '+', and the sign is applied afterwards.
    std::string number;
    bool hasDigit = false;
    bool hasPoint = false;
    for (char c = scanner.peek(); isDigit(c) || (c == '.' && !hasPoint); c = scanner.peek()) {
        hasDigit = hasDigit || isDigit(c);
        hasPoint = hasPoint || c == '.';
        number += c;
        scanner.take();
    }
    if (!hasDigit) {
        return 0.0; // also keeps "inf", "nan" and "0x.." away from from_chars
    }
    const std::size_t mantissaLength = number.size();

    // An exponent counts only when digits follow "E" and its sign; otherwise the
    // number ends before the "E".
    std::int64_t exponent = 0;
    if (scanner.peek() == 'E' || scanner.peek() == 'e') {
        const std::size_t beforeExponent = scanner.position();
        scanner.take();
        bool exponentNegative = false;
        if (scanner.peek() == '+' || scanner.peek() == '-') {
            exponentNegative = scanner.peek() == '-';
            scanner.take();
        }
        if (isDigit(scanner.peek())) {
            number += exponentNegative ? "e-" : "e";
            for (char c = scanner.peek(); isDigit(c); c = scanner.peek()) {
                number += c;
                exponent = std::min(exponent * 10 + (c - '0'), saturation);
                scanner.take();
            }
            exponent = exponentNegative ? -exponent : exponent;
        } else {
            scanner.rewind(beforeExponent);
        }
    }

    double value = 0.0;
    const std::errc error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
    if (error == std::errc::result_out_of_range) {
        const std::string_view mantissa(number.data(), mantissaLength);
        value = leadingDigitExponent(mantissa, exponent) > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    }
    return negative ? -value : value;
}

std::string writeNumber(double value) {
    if (value == 0.0) {
        return " 0"; // negative zero too
    }
    if (!std::isfinite(value)) {
        // Never set into a field: the conversion refuses such values.
        return std::isnan(value) ? " nan" : (value < 0 ? "-inf" : " inf");
    }

    // Correctly rounded to 15 significant digits: "-d.ddddddddddddddde+XX".
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    (void)error; // 32 characters always suffice
    std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));

    const bool negative = scientific.front() == '-';
    if (negative) {
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific[0]);
    digits.append(scientific.substr(2, e - 2));
    digits.erase(digits.find_last_not_of('0') + 1); // the first digit is never 0

    // The exponent after rounding, so 999999999999999.9 counts as 1E+15.
    int exponent = 0;
    std::from_chars(scientific.data() + e + 2, scientific.data() + scientific.size(), exponent);
    if (scientific[e + 1] == '-') {
        exponent = -exponent;
    }

    std::string text(negative ? "-" : " ");
    if (exponent < -4 || exponent >= 15) {
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            text += '0';
        }
        char exponentDigits[8];
        const auto written =
            std::to_chars(exponentDigits, exponentDigits + sizeof exponentDigits, magnitude);
        text.append(exponentDigits, written.ptr);
    } else if (exponent >= 0) {
        const std::size_t integerLength = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerLength) {
            text += digits;
            text.append(integerLength - digits.size(), '0');
        } else {
            text.append(digits, 0, integerLength);
            text += '.';
            text.append(digits, integerLength);
        }
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

bool writesBackFinite(double value) {
    return std::isfinite(value) && std::isfinite(readNumber(writeNumber(value)));
}

} // namespace gradix
