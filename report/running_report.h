// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gradix {

// The two copies of the running report: fileReport, written whole into the
// report file, and clipReport, put whole on the clipboard. Each is the header
// line and then the lines of the calculations made while its check box was set.
enum class ReportCopy : std::uint8_t { File, Clipboard };

class ReportText;

// Both report copies in one UTF-8 buffer: each line is stored once, however
// many copies it belongs to, and each copy is an index of the buffer's pieces
// that make it up (one piece per block of the buffer while every line goes to
// both copies). The buffer only grows until the next restart and never moves
// what it holds, so a ReportText taken from it stays valid, and unchanged,
// while more lines come in, on any thread.
class RunningReport {
public:
    RunningReport();

    // Both copies start again with `header` + CR LF. Texts taken before keep the
    // report they were taken from.
    void restart(std::string_view header);
    // Appends `line` (with its CR LF) to the copies named; to neither is a no-op.
    void append(std::string_view line, bool toFile, bool toClipboard);
    // The copy as it is now, in constant time.
    ReportText text(ReportCopy copy) const;

    struct Store;

private:
    std::shared_ptr<Store> store_;
};

// One report copy as it was when taken: a view of the running report's buffer
// that keeps that buffer alive. Cheap to copy.
class ReportText {
public:
    ReportText() = default;

    std::size_t size() const { return bytes_; }
    bool empty() const { return bytes_ == 0; }
    // The text as the pieces of the buffer that hold it, in order.
    std::vector<std::string_view> pieces() const;
    // Copies the text to `out`, which has room for size() bytes.
    void copyTo(char* out) const;
    std::string str() const;
    // Whether both are taken from the same report, since the same restart.
    bool sameReport(const ReportText& other) const { return store_ == other.store_; }

private:
    friend class RunningReport;
    std::shared_ptr<const RunningReport::Store> store_;
    ReportCopy copy_ = ReportCopy::File;
    std::size_t spans_ = 0;      // how many of the copy's pieces it covers
    std::size_t lastLength_ = 0; // how much of the last of them
    std::size_t bytes_ = 0;
};

} // namespace gradix
