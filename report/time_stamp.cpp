// SPDX-License-Identifier: MIT
#include "report/time_stamp.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace gradix {

namespace {

// The decimal digits of `value`, zero-padded on the left to `width` digits (a
// minus sign goes in front of the padding).
std::string padded(int value, std::size_t width) {
    char digits[16];
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    std::string text;
    if (value < 0) {
        text += '-';
    }
    if (count < width) {
        text.append(width - count, '0');
    }
    text.append(digits, count);
    return text;
}

std::size_t runLength(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] == text[from]) {
        ++end;
    }
    return end - from;
}

// One piece of a formatted date. Separators are the unquoted characters between
// fields; they are what goes away together with a dropped weekday name.
struct Piece {
    enum class Kind : std::uint8_t { Value, Separator, Quoted, Weekday } kind;
    std::string text;
};

void addSeparator(std::vector<Piece>& pieces, char c) {
    if (pieces.empty() || pieces.back().kind != Piece::Kind::Separator) {
        pieces.push_back({Piece::Kind::Separator, {}});
    }
    pieces.back().text += c;
}

// Splits the pattern as QLocale's date formatting reads it: d and dd the day,
// M and MM the month, yy and yyyy the year, 'text' a literal ('' a quote), any
// other character copied. Short-date patterns carry no names, so MMM and MMMM
// give the month's number and ddd and dddd (the weekday's name) give nothing.
std::vector<Piece> datePieces(const LocalDateTime& when, std::string_view pattern) {
    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            std::string literal;
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal = "'";
                i += 2;
            } else {
                ++i; // an unclosed quote runs to the end of the pattern
                while (i < pattern.size()) {
                    if (pattern[i] == '\'') {
                        if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                            literal += '\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    literal += pattern[i++];
                }
            }
            pieces.push_back({Piece::Kind::Quoted, std::move(literal)});
        } else if (c == 'd' || c == 'M') {
            const std::size_t count = std::min<std::size_t>(runLength(pattern, i), 4);
            const int value = c == 'd' ? when.day : when.month;
            if (c == 'd' && count >= 3) {
                pieces.push_back({Piece::Kind::Weekday, {}});
            } else {
                pieces.push_back({Piece::Kind::Value, padded(value, count == 1 ? 1 : 2)});
            }
            i += count;
        } else if (c == 'y' && runLength(pattern, i) >= 2) {
            // Two-digit years are widened: the stamp always shows the century.
            pieces.push_back({Piece::Kind::Value, padded(when.year, 4)});
            i += runLength(pattern, i) >= 4 ? 4 : 2;
        } else {
            addSeparator(pieces, c);
            ++i;
        }
    }
    return pieces;
}

} // namespace

std::string formatShortDate(const LocalDateTime& when, std::string_view shortDatePattern) {
    std::vector<Piece> pieces = datePieces(when, shortDatePattern);
    std::vector<bool> dropped(pieces.size(), false);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].kind != Piece::Kind::Weekday) {
            continue;
        }
        // A weekday takes its separator with it: the one after it, or when it
        // stands last, the one before it ("dddd, dd.MM.yy" and "dd.MM.yy ddd").
        dropped[k] = true;
        if (k + 1 < pieces.size() && pieces[k + 1].kind == Piece::Kind::Separator) {
            dropped[k + 1] = true;
        } else if (k > 0 && pieces[k - 1].kind == Piece::Kind::Separator) {
            dropped[k - 1] = true;
        }
    }
    std::string text;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (!dropped[k]) {
            text += pieces[k].text;
        }
    }
    return text;
}

std::string timeStamp(const LocalDateTime& when, std::string_view shortDatePattern) {
    std::string stamp = "\t( ";
    stamp += padded(when.hour, 2);
    stamp += ':';
    stamp += padded(when.minute, 2);
    stamp += ':';
    stamp += padded(when.second, 2);
    stamp += "    ";
    stamp += formatShortDate(when, shortDatePattern);
    stamp += " )";
    return stamp;
}

} // namespace gradix
