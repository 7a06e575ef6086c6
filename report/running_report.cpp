// SPDX-License-Identifier: MIT
#include "report/running_report.h"

#include "sysinfo/page_block.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace gradix {

namespace {

// A block holds many lines, so that a copy of a long report is a few hundred
// pieces, not one per line; a longer line gets a block of its own size. The
// blocks are pages of their own, not heap: a report made during a flood of
// key events would otherwise sit among the events' freed memory and keep it
// resident, and a report that ends (a restart) leaves memory at once.
constexpr std::size_t blockSize = std::size_t{64} * 1024;

std::size_t index(ReportCopy copy) {
    return copy == ReportCopy::File ? 0 : 1;
}

} // namespace

struct RunningReport::Store {
    struct Block {
        PageBlock data;
        std::size_t used = 0;
    };
    // Bytes of one block that follow one another in a copy.
    struct Span {
        std::size_t block = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    // Guards the growth of the vectors below. The bytes a block holds are
    // written once, before any span names them, and never change after.
    mutable std::mutex mutex;
    std::vector<Block> blocks;
    std::array<std::vector<Span>, 2> spans;
    std::array<std::size_t, 2> bytes{};

    // Stores `text` once and adds it to the copies named.
    void add(std::string_view text, bool toFile, bool toClipboard) {
        const std::lock_guard lock(mutex);
        if (blocks.empty() || blocks.back().data.size() - blocks.back().used < text.size())
            blocks.push_back({PageBlock(std::max(blockSize, text.size())), 0});
        Block& block = blocks.back();
        const std::size_t at = block.used;
        std::memcpy(block.data.data() + at, text.data(), text.size());
        block.used += text.size();
        const std::size_t blockIndex = blocks.size() - 1;
        const bool to[] = {toFile, toClipboard};
        for (std::size_t c = 0; c < 2; ++c) {
            if (!to[c])
                continue;
            std::vector<Span>& copy = spans[c];
            if (!copy.empty() && copy.back().block == blockIndex &&
                copy.back().offset + copy.back().length == at)
                copy.back().length += text.size();
            else
                copy.push_back({blockIndex, at, text.size()});
            bytes[c] += text.size();
        }
    }
};

RunningReport::RunningReport() : store_(std::make_shared<Store>()) {}

void RunningReport::restart(std::string_view header) {
    store_ = std::make_shared<Store>();
    std::string first(header);
    first += "\r\n";
    store_->add(first, true, true);
}

void RunningReport::append(std::string_view line, bool toFile, bool toClipboard) {
    if (toFile || toClipboard)
        store_->add(line, toFile, toClipboard);
}

ReportText RunningReport::text(ReportCopy copy) const {
    ReportText text;
    const std::lock_guard lock(store_->mutex);
    const std::vector<Store::Span>& spans = store_->spans[index(copy)];
    text.store_ = store_;
    text.copy_ = copy;
    text.spans_ = spans.size();
    text.lastLength_ = spans.empty() ? 0 : spans.back().length;
    text.bytes_ = store_->bytes[index(copy)];
    return text;
}

std::vector<std::string_view> ReportText::pieces() const {
    std::vector<std::string_view> pieces;
    if (!store_)
        return pieces;
    pieces.reserve(spans_);
    const std::lock_guard lock(store_->mutex);
    const std::vector<RunningReport::Store::Span>& spans = store_->spans[index(copy_)];
    for (std::size_t i = 0; i < spans_; ++i) {
        const RunningReport::Store::Span& span = spans[i];
        // The last span may have grown since: only what it held then.
        const std::size_t length = i + 1 == spans_ ? lastLength_ : span.length;
        pieces.emplace_back(store_->blocks[span.block].data.data() + span.offset, length);
    }
    return pieces;
}

void ReportText::copyTo(char* out) const {
    for (const std::string_view piece : pieces()) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
}

std::string ReportText::str() const {
    std::string text(bytes_, '\0');
    copyTo(text.data());
    return text;
}

} // namespace gradix
