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
    // A few input bytes make a long line: the report is bounded so that one
    // input cannot take gigabytes (about 32 of the buffer's blocks).
    std::size_t budget = std::size_t{2} << 20;
    const auto spend = [&budget](std::size_t bytes) {
        if (bytes > budget)
            return false;
        budget -= bytes;
        return true;
    };
    // A line to the copies the input names, in the report and in the model.
    const auto append = [&](const std::string& line) {
        if (!spend(line.size()))
            return;
        const bool toFile = provider.ConsumeBool();
        const bool toClipboard = provider.ConsumeBool();
        report.append(line, toFile, toClipboard);
        copies[0] += toFile ? line : "";
        copies[1] += toClipboard ? line : "";
    };
    while (provider.remaining_bytes() > 0) {
        switch (provider.ConsumeIntegralInRange(0, 4)) {
        case 0: // a line from the input
            append(provider.ConsumeRandomLengthString(256) + "\r\n");
            break;
        case 1: // a long line, past a block of the buffer
            append(std::string(provider.ConsumeIntegralInRange<std::size_t>(0, 70'000),
                               provider.ConsumeIntegral<char>()));
            break;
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
            gradix::ReportText text = report.text(copy);
            const std::string& model = copies[file ? 0 : 1];
            require(text.size() == model.size(), "a text's size is its copy's");
            // Read whole now and again at the end: up to a bound on the work
            // and the memory, since a text costs nothing to take but its
            // model copy does.
            if (taken.size() < 32) {
                Taken kept{std::move(text), model, restarts};
                check(kept);
                taken.push_back(std::move(kept));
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
