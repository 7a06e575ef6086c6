// SPDX-License-Identifier: MIT
// The running report under any sequence of appends to either copy or both,
// restarts and texts taken: each text taken equals the copy built apart, as two
// strings, at the time it was taken, and never changes after, whatever comes
// in or starts again since; two texts are of the same report exactly when no
// restart came between them.

#include "fuzz/fuzz_check.h"
#include "report/running_report.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <utility>
#include <vector>

using gradix::fuzz::require;

namespace {

struct Taken {
    gradix::ReportText text;
    std::string expected;
    std::size_t restarts; // how many restarts came before it
};

void check(const Taken& taken) {
    const std::string text = taken.text.str();
    require(text == taken.expected, "a text is its copy as it was when taken",
            {{"text", text}, {"expected", taken.expected}});
    require(taken.text.size() == taken.expected.size(), "a text's size is its copy's");
    std::string joined;
    for (const std::string_view piece : taken.text.pieces()) {
        joined += piece;
    }
    require(joined == taken.expected, "a text's pieces make it up",
            {{"pieces", joined}, {"expected", taken.expected}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    gradix::RunningReport report;
    std::string copies[2]; // file, clipboard: the model
    std::size_t restarts = 0;
    std::vector<Taken> taken;
    while (provider.remaining_bytes() > 0) {
        switch (provider.ConsumeIntegralInRange(0, 4)) {
        case 0: { // a line from the input
            std::string line = provider.ConsumeRandomLengthString(256);
            line += "\r\n";
            const bool toFile = provider.ConsumeBool();
            const bool toClipboard = provider.ConsumeBool();
            report.append(line, toFile, toClipboard);
            copies[0] += toFile ? line : "";
            copies[1] += toClipboard ? line : "";
            break;
        }
        case 1: { // a long line, past a block of the buffer
            const std::string line(provider.ConsumeIntegralInRange<std::size_t>(0, 70'000),
                                   provider.ConsumeIntegral<char>());
            const bool toFile = provider.ConsumeBool();
            const bool toClipboard = provider.ConsumeBool();
            report.append(line, toFile, toClipboard);
            copies[0] += toFile ? line : "";
            copies[1] += toClipboard ? line : "";
            break;
        }
        case 2: {
            const std::string header = provider.ConsumeRandomLengthString(64);
            report.restart(header);
            copies[0] = copies[1] = header + "\r\n";
            ++restarts;
            break;
        }
        default: {
            const bool file = provider.ConsumeBool();
            const auto copy = file ? gradix::ReportCopy::File : gradix::ReportCopy::Clipboard;
            Taken text{report.text(copy), copies[file ? 0 : 1], restarts};
            check(text);
            // Kept to be checked again later, up to a bound on the memory.
            if (taken.size() < 32) {
                taken.push_back(std::move(text));
            }
            break;
        }
        }
    }
    for (const Taken& t : taken) {
        check(t);
        require(t.text.sameReport(taken.front().text) == (t.restarts == taken.front().restarts),
                "texts are of the same report exactly when no restart came between");
    }
    return 0;
}
