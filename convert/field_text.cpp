// SPDX-License-Identifier: MIT
#include "convert/field_text.h"

namespace gradix {

namespace {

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
        if (!breaksTheLine(decode(sequence))) {
            text.append(sequence);
        }
        i += length;
    }
    return TextFault::None;
}

} // namespace gradix
