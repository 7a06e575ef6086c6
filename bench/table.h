// SPDX-License-Identifier: MIT
#pragma once

// Formatting for the benchmark tables. Numbers go through std::to_chars: a Qt
// program switches the C locale to the user's, where printf would write
// decimal commas.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace gradix::bench {

inline std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
            .ptr;
    return std::string(buffer, end);
}

// "812 ns", "4.31 µs", "27.5 ms": three significant digits or so.
inline std::string duration(double seconds) {
    struct Unit {
        double scale;
        const char* name;
    };
    static constexpr Unit units[] = {{1e-9, "ns"}, {1e-6, "µs"}, {1e-3, "ms"}, {1.0, "s"}};
    const Unit* unit = &units[0];
    for (const Unit& u : units) {
        if (seconds >= u.scale) {
            unit = &u;
        }
    }
    const double value = seconds / unit->scale;
    const int decimals = value >= 100 ? 0 : (value >= 10 ? 1 : 2);
    return fixed(value, decimals) + " " + unit->name;
}

// Left-aligned columns, widths in characters (µ counts as one).
class Table {
public:
    explicit Table(std::vector<std::string> header) { rows_.push_back(std::move(header)); }
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    void print() const {
        std::vector<std::size_t> widths;
        for (const auto& row : rows_) {
            widths.resize(std::max(widths.size(), row.size()));
            for (std::size_t i = 0; i < row.size(); ++i) {
                widths[i] = std::max(widths[i], shownLength(row[i]));
            }
        }
        for (const auto& row : rows_) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                if (i + 1 < row.size()) {
                    line.append(widths[i] - shownLength(row[i]) + 2, ' ');
                }
            }
            std::puts(line.c_str());
        }
    }

private:
    // UTF-8 continuation bytes take no column.
    static std::size_t shownLength(std::string_view text) {
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }
    std::vector<std::vector<std::string>> rows_;
};

inline std::string ratio(double subject, double floor) {
    return floor > 0 ? fixed(subject / floor, 2) + "x" : "n/a";
}

inline std::string verdict(double subject, double floor, double goal) {
    if (floor <= 0 || subject <= 0) {
        return "not measured";
    }
    return subject / floor <= goal ? "within goal" : "MISSED";
}

} // namespace gradix::bench
