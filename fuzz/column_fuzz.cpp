// SPDX-License-Identifier: MIT
// gradix --from's reading of the input's lines: whatever the bytes, and however
// small the pieces a line is read in, the output and the messages are those of
// converting each line alone, as a value given on the command line, with its
// number: every accepted line's report line, every refusal named, nothing else.
// The first byte chooses the scale and the piece size.

#include "app/column.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/memory_file.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using gradix::fuzz::require;
using gradix::testing::MemoryFile;

namespace {

struct Outcome {
    int status;
    std::string output;
    std::string errors;
};

Outcome run(const gradix::ColumnRequest& request, std::string_view input, std::size_t piece) {
    std::istringstream in{std::string(input)};
    MemoryFile out;
    MemoryFile errors;
    gradix::ColumnServices services;
    services.input = &in;
    services.output = out.file();
    services.errors = errors.file();
    services.linePiece = piece;
    const int status = gradix::convertColumn(request, services);
    return {status, out.text(), errors.text()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto scale = static_cast<gradix::Scale>(data[0] >> 6);
    const std::size_t piece = 2 + data[0] % 64;
    const std::string_view input = gradix::fuzz::bytesOf(data + 1, size - 1);
    const gradix::ColumnRequest request{.from = scale, .language = gradix::Language::English};
    const Outcome read = run(request, input, piece);

    // Each line alone, as the only value ("-" would read the input: it is
    // given as the input then).
    Outcome expected{0, {}, {}};
    std::size_t number = 0;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end - start));
        start = end + 1;
        ++number;
        gradix::ColumnRequest alone = request;
        alone.fromArguments = true;
        alone.values = {line};
        const Outcome one = run(alone, line, std::size_t{1} << 16);
        expected.status |= one.status;
        expected.output += one.output;
        const std::string value = "gradix: value 1: ";
        const std::string named = "gradix: line " + std::to_string(number) + ": ";
        for (std::size_t at = 0; at < one.errors.size();) {
            const std::size_t next = one.errors.find('\n', at) + 1;
            const std::string message = one.errors.substr(at, next - at);
            const bool asValue = message.starts_with(value);
            const bool asLine = line == "-" && message.starts_with("gradix: line 1: ");
            require(asValue || asLine, "a value's message names the value",
                    {{"line", line}, {"message", message}});
            expected.errors += named + message.substr(asValue ? value.size() : 16);
            at = next;
        }
    }
    require(read.output == expected.output, "the output is each line's, converted alone",
            {{"output", read.output}, {"expected", expected.output}});
    require(read.errors == expected.errors, "the messages are each line's, with its number",
            {{"errors", read.errors}, {"expected", expected.errors}});
    require(read.status == expected.status, "the status is 1 exactly when a line was refused",
            {{"errors", read.errors}});
    return 0;
}
