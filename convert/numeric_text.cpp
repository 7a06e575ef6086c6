// SPDX-License-Identifier: MIT
#include "convert/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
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

// The characters handed to from_chars, kept on the stack unless the number is
// long (a text of any length may be one number).
class NumberText {
public:
    void append(char c) {
        if (size_ < sizeof small_) {
            small_[size_] = c;
        } else {
            if (size_ == sizeof small_) {
                large_.assign(small_, size_);
            }
            large_ += c;
        }
        ++size_;
    }
    void append(std::string_view text) {
        for (char c : text) {
            append(c);
        }
    }
    const char* data() const { return size_ <= sizeof small_ ? small_ : large_.data(); }
    std::size_t size() const { return size_; }

private:
    char small_[64];
    std::string large_;
    std::size_t size_ = 0;
};

// The usual text, such as a field's own writing (" 97.88", "-40"): blanks,
// a sign, then only digits and at most one point. The full reading below would
// hand from_chars these very characters; here from_chars reads them where they
// stand, in its fixed format, which has no exponent, and must reach the end of
// the text. Anything else (a blank inside, an exponent, a digit run past the
// double range) is left to the full reading.
std::optional<double> readPlainNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars also takes "inf" and "nan": only a digit or a point may start.
    if (i == text.size() || !(isDigit(text[i]) || text[i] == '.')) {
        return std::nullopt;
    }
    const char* const end = text.data() + text.size();
    double value = 0.0;
    const auto [stop, error] =
        std::from_chars(text.data() + i, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// A nonzero finite double's significant digits rounded to at most 15 (the
// first digit never 0) and the decimal exponent of the first.
struct Digits {
    bool negative = false;
    char digits[17];
    std::size_t count = 0;
    int exponent = 0;
};

// Reads to_chars's scientific form, "-d.ddde+XX" (or "-de+XX" for one
// digit; the exponent has two or three digits), into `d`.
void readScientific(const char* p, const char* end, Digits& d) {
    d.negative = *p == '-';
    if (d.negative) {
        ++p;
    }
    const char* const e = end[-4] == 'e' ? end - 4 : end - 5;
    d.digits[0] = p[0];
    d.count = 1;
    if (p[1] == '.') {
        const auto more = static_cast<std::size_t>(e - (p + 2));
        std::memcpy(d.digits + 1, p + 2, more);
        d.count += more;
    }
    int exponent = 0;
    for (const char* q = e + 2; q < end; ++q) {
        exponent = exponent * 10 + (*q - '0');
    }
    d.exponent = e[1] == '-' ? -exponent : exponent;
}

// The value correctly rounded to 15 significant digits, the exponent taken
// after rounding (999999999999999.9 has 1 and exponent 15).
void roundedDigits(double value, Digits& d) {
    char buffer[32]; // always enough for "-d.ddddddddddddddde+XXX"
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    readScientific(buffer, end, d);
}

// The same digits by a faster road where it is sure, else false. The
// shortest digits that read back as a normal double lie within half its ulp,
// less than 1.2e-16 of it, of the exact value, and are the nearest such
// digits; a step in the 15th digit is at least 1e-15 of the value. So
// shortest digits of 15 or fewer are the rounding itself, and 16 or 17 round
// to it, the 16th digit deciding, unless that is a lone final 5: the exact
// value may then lie on either side of the half. That case and subnormals
// (whose ulp is no longer small beside them) go the way of a fixed precision.
bool shortestRoundedDigits(double value, Digits& d) {
    if (std::fabs(value) < std::numeric_limits<double>::min()) {
        return false;
    }
    char buffer[32];
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    readScientific(buffer, end, d);
    while (d.count > 1 && d.digits[d.count - 1] == '0') {
        --d.count; // none are written, but a zero must not pass for a digit
    }
    if (d.count <= 15) {
        return true;
    }
    if (d.count == 16 && d.digits[15] == '5') {
        return false;
    }
    const bool up = d.digits[15] >= '5';
    d.count = 15;
    if (up) {
        std::size_t i = 15;
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[--i] = '0';
        }
        if (i == 0) { // 9.99...9 became 10
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    return true;
}

} // namespace

double readNumber(std::string_view text) {
    if (const std::optional<double> plain = readPlainNumber(text)) {
        return *plain;
    }
    Scanner scanner(text);

    bool negative = false;
    if (scanner.peek() == '+' || scanner.peek() == '-') {
        negative = scanner.peek() == '-';
        scanner.take();
    }

    // The number's characters without blanks and without its sign: from_chars
    // takes no '+', and the sign is applied afterwards.
    NumberText number;
    bool hasDigit = false;
    bool hasPoint = false;
    for (char c = scanner.peek(); isDigit(c) || (c == '.' && !hasPoint); c = scanner.peek()) {
        hasDigit = hasDigit || isDigit(c);
        hasPoint = hasPoint || c == '.';
        number.append(c);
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
            number.append(exponentNegative ? "e-" : "e");
            for (char c = scanner.peek(); isDigit(c); c = scanner.peek()) {
                number.append(c);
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
    std::string text;
    writeNumber(value, text);
    return text;
}

void writeNumber(double value, std::string& out) {
    if (value == 0.0) {
        out = " 0"; // negative zero too
        return;
    }
    if (!std::isfinite(value)) {
        // Never set into a field: the conversion refuses such values.
        out = std::isnan(value) ? " nan" : (value < 0 ? "-inf" : " inf");
        return;
    }

    // Built in fixed buffers: the window and gradix --from write three numbers
    // per calculation.
    Digits d;
    if (!shortestRoundedDigits(value, d)) {
        roundedDigits(value, d);
    }
    std::size_t count = d.count;
    while (count > 1 && d.digits[count - 1] == '0') {
        --count;
    }
    const int exponent = d.exponent;
    const char* const digits = d.digits;

    char text[48];
    std::size_t length = 0;
    const auto put = [&](char c) {
        text[length++] = c;
    };
    const auto putDigits = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            put(digits[i]);
        }
    };
    put(d.negative ? '-' : ' ');
    if (exponent < -4 || exponent >= 15) {
        put(digits[0]);
        if (count > 1) {
            put('.');
            putDigits(1, count);
        }
        put('E');
        put(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            put('0');
        }
        length = static_cast<std::size_t>(
            std::to_chars(text + length, text + sizeof text, magnitude).ptr - text);
    } else if (exponent >= 0) {
        const std::size_t integerLength = static_cast<std::size_t>(exponent) + 1;
        if (count <= integerLength) {
            putDigits(0, count);
            for (std::size_t i = count; i < integerLength; ++i) {
                put('0');
            }
        } else {
            putDigits(0, integerLength);
            put('.');
            putDigits(integerLength, count);
        }
    } else {
        put('0');
        put('.');
        for (int i = 0; i < -exponent - 1; ++i) {
            put('0');
        }
        putDigits(0, count);
    }
    out.assign(text, length);
}

bool writesBackFinite(double value) {
    return std::isfinite(value) && std::isfinite(readNumber(writeNumber(value)));
}

} // namespace gradix
