// SPDX-License-Identifier: MIT
#include "convert/field_text.h"

#include <algorithm>
#include <array>

namespace gradix {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// General category Cf of Unicode 15.0.0, as extracted/DerivedGeneralCategory.txt
// of the Unicode Character Database lists it (its "; Cf" lines), in order.
constexpr std::array<Range, 21> formatCharacters{{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

// The length of the sequence that a lead byte announces, 0 for a byte that
// cannot start one (a continuation byte, C0 and C1, which would be overlong
// two-byte forms, F5 to FF).
std::size_t announcedLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The character of a sequence already known to be well formed.
char32_t decode(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) {
        return lead;
    }
    char32_t c = lead & (0xFFU >> (sequence.size() + 1));
    for (std::size_t k = 1; k < sequence.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3FU);
    }
    return c;
}

} // namespace

bool isFormatCharacter(char32_t c) {
    if (c < formatCharacters.front().first) {
        return false;
    }
    // The first range that does not end before c.
    const auto range = std::lower_bound(formatCharacters.begin(), formatCharacters.end(), c,
                                        [](const Range& r, char32_t x) { return r.last < x; });
    return range != formatCharacters.end() && range->first <= c;
}

std::size_t utf8SequenceLength(std::string_view bytes) {
    const std::size_t length = announcedLength(static_cast<unsigned char>(bytes[0]));
    if (length == 0 || bytes.size() < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(static_cast<unsigned char>(bytes[k]))) {
            return 0;
        }
    }
    const char32_t c = decode(bytes.substr(0, length));
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return 0;
    }
    return length;
}

TextFault settledFault(std::string_view bytes, std::size_t& checked) {
    // The longest sequence: with this much left, no sequence is cut off.
    constexpr std::size_t longest = 4;
    while (checked < bytes.size()) {
        if (bytes[checked] == '\0') {
            return TextFault::Nul;
        }
        const std::size_t length = utf8SequenceLength(bytes.substr(checked));
        if (length == 0) {
            if (bytes.size() - checked < longest) {
                return TextFault::None;
            }
            return TextFault::InvalidUtf8;
        }
        checked += length;
    }
    return TextFault::None;
}

TextFault toFieldText(std::string_view bytes, std::string& text) {
    text.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char byte = bytes[i];
        if (byte >= 0x20 && byte < 0x7F) { // the common case: printable ASCII
            text += byte;
            ++i;
            continue;
        }
        if (byte == '\0') {
            text.clear();
            return TextFault::Nul;
        }
        const std::size_t length = utf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            text.clear();
            return TextFault::InvalidUtf8;
        }
        const std::string_view sequence = bytes.substr(i, length);
        if (!leftOutOfField(decode(sequence))) {
            text.append(sequence);
        }
        i += length;
    }
    return TextFault::None;
}

} // namespace gradix
