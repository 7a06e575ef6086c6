// SPDX-License-Identifier: MIT
// The report line never crashes whatever the fields hold: it starts with the
// typed field's text and its unit sign, ends with the stamp and CR LF, its
// length is the fields' and the stamp's plus the fixed signs, and it equals the
// line built here apart: the typed field first, then the other three in the
// order C, F, R, K, each followed by the degree sign and its own letter.

#include "fuzz/fuzz_check.h"
#include "report/report_line.h"

#include <array>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>

using gradix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const auto typed = static_cast<gradix::Scale>(provider.ConsumeIntegralInRange(0, 3));
    gradix::FieldTexts fields;
    for (std::string& field : fields) {
        field = provider.ConsumeRandomLengthString();
    }
    // A stamp is empty or begins with a TAB.
    std::string stamp = provider.ConsumeRandomLengthString();
    if (!stamp.empty()) {
        stamp.insert(0, 1, '\t');
    }

    const std::string line = gradix::reportLine(typed, fields, stamp);
    const std::string& first = fields[gradix::indexOf(typed)];
    const std::string sign = std::string("\xC2\xB0 ") + gradix::scaleLetter(typed) + " = ";
    const std::string end = stamp + "\r\n";

    require(line.compare(0, first.size(), first) == 0 &&
                line.compare(first.size(), sign.size(), sign) == 0,
            "the line starts with the typed field's text and its sign",
            {{"line", line}, {"typed", first}});
    require(line.size() >= end.size() &&
                line.compare(line.size() - end.size(), end.size(), end) == 0,
            "the line ends with the stamp and CR LF", {{"line", line}, {"stamp", stamp}});

    // Three inner signs "° X = " and the closing "° X"; the degree sign is two bytes.
    std::size_t expected = 3 * 7 + 4 + end.size();
    for (const std::string& field : fields) {
        expected += field.size();
    }
    require(line.size() == expected, "the fields, the signs and the stamp, nothing else",
            {{"line", line}});

    // The whole line built apart from reportLine and its helpers, from the four
    // orders written out: each field in its place, followed by its own letter.
    static constexpr std::array<std::string_view, 4> orders{"CFRK", "FCRK", "RCFK", "KCFR"};
    const std::string_view order = orders[static_cast<std::size_t>(typed)];
    std::string whole;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t field = order[i] == 'C'   ? 0
                                  : order[i] == 'F' ? 1
                                  : order[i] == 'R' ? 2
                                                    : 3;
        whole += fields[field];
        whole += "\xC2\xB0 ";
        whole += order[i];
        whole += i + 1 < order.size() ? " = " : "";
    }
    whole += stamp;
    whole += "\r\n";
    require(line == whole, "every field in its place with its own letter",
            {{"line", line}, {"expected", whole}});
    return 0;
}
