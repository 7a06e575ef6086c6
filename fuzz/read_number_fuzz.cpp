// SPDX-License-Identifier: MIT
// The text-to-number reading never crashes and gives, bit for bit, what a
// second reading written apart from it gives (fuzz/reference_reading.h). The
// writing of what it read shows a value that the reading gives back exactly:
// the nearest double to the written digits (std::from_chars is correctly
// rounded), within the rounding to 15 digits of the value read, and written the
// same way again.

#include "convert/numeric_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/reference_reading.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

using gradix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input = gradix::fuzz::bytesOf(data, size);
    const double value = gradix::readNumber(input);
    require(!std::isnan(value), "no text reads as NaN", {{"input", input}});
    const double expected = gradix::fuzz::referenceReading(input);
    const std::string read = gradix::fuzz::shortest(value);
    const std::string reference = gradix::fuzz::shortest(expected);
    require(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(expected),
            "the reading gives what the reference reading gives",
            {{"input", input}, {"read", read}, {"reference", reference}});
    if (!std::isfinite(value) || !gradix::writesBackFinite(value)) {
        return 0; // beyond the range: the conversion refuses it
    }

    const std::string shown = gradix::writeNumber(value);
    const double back = gradix::readNumber(shown);
    require(!shown.empty() && (shown.front() == ' ' || shown.front() == '-'),
            "a written number begins with a blank or a minus",
            {{"input", input}, {"shown", shown}});
    require(shown.find(',') == std::string::npos, "a written number has no comma",
            {{"input", input}, {"shown", shown}});

    // from_chars takes the '-' but not the blank.
    const std::string_view digits = std::string_view(shown).substr(shown.front() == ' ' ? 1 : 0);
    double nearest = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), nearest);
    require(error == std::errc() && end == digits.data() + digits.size(),
            "a written number is a whole decimal number", {{"input", input}, {"shown", shown}});
    require(back == nearest, "the written text reads back to the value it shows",
            {{"input", input}, {"shown", shown}});

    // 15 significant digits: at most half a unit in the 15th digit, plus the
    // rounding of both texts to the nearest double (an ulp or so each).
    const double ulp = std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
    require(std::fabs(back - value) <= std::fabs(value) * 5e-15 + 2 * ulp,
            "the written text is the value rounded to 15 digits",
            {{"input", input}, {"shown", shown}});
    require(gradix::writeNumber(back) == shown, "writing the read-back value gives the same text",
            {{"input", input}, {"shown", shown}, {"again", gradix::writeNumber(back)}});
    return 0;
}
