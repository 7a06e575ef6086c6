// SPDX-License-Identifier: MIT
// commaToPoint turns every comma into a point and leaves every other byte alone;
// normaliseFields leaves an empty field alone and gives commaToPoint's text for every other,
// which is also the field's text with each comma a point, built here apart.

#include "convert/comma_normalisation.h"
#include "fuzz/fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using gradix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input = gradix::fuzz::bytesOf(data, size);
    const std::string fixed = gradix::commaToPoint(input);
    require(fixed.size() == input.size(), "the same length", {{"input", input}, {"fixed", fixed}});
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char expected = input[i] == ',' ? '.' : input[i];
        require(fixed[i] == expected, "each comma a point, every other byte unchanged",
                {{"input", input}, {"fixed", fixed}});
    }

    FuzzedDataProvider provider(data, size);
    gradix::FieldTexts fields;
    for (std::string& field : fields) {
        field = provider.ConsumeRandomLengthString();
    }
    const auto written = gradix::normaliseFields(fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& back = written[i];
        if (fields[i].empty()) {
            require(!back.has_value(), "an empty field is left alone");
        } else {
            require(back.has_value() && *back == gradix::commaToPoint(fields[i]),
                    "every other field is written back with commaToPoint's text",
                    {{"field", fields[i]}});
            // The same text built apart from commaToPoint: the pieces between the
            // commas, joined with points.
            std::string expected;
            std::size_t from = 0;
            for (std::size_t comma = fields[i].find(','); comma != std::string::npos;
                 comma = fields[i].find(',', from)) {
                expected.append(fields[i], from, comma - from).append(1, '.');
                from = comma + 1;
            }
            expected.append(fields[i], from);
            require(back.has_value() && *back == expected,
                    "every other field is written back with each comma a point",
                    {{"field", fields[i]}, {"expected", expected}});
        }
    }
    return 0;
}
