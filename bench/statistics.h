// SPDX-License-Identifier: MIT
#pragma once

// The middle and the spread of a benchmark's repeated measurements.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace gradix::bench {

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which a share `p` of the sorted values lie (nearest rank).
inline double quantile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto i =
        static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[std::min(i, values.size() - 1)];
}

} // namespace gradix::bench
