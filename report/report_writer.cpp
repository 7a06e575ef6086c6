// SPDX-License-Identifier: MIT
#include "report/report_writer.h"

#include <utility>

namespace gradix {

ReportWriter::ReportWriter(Save save, Notify notify)
    : save_(std::move(save)), notify_(std::move(notify)), thread_([this] { run(); }) {}

ReportWriter::~ReportWriter() {
    finish();
}

void ReportWriter::restart(std::string_view header) {
    const std::lock_guard lock(mutex_);
    if (current_.any())
        frozen_ = std::exchange(current_, {});
    current_.fresh = true;
    current_.header.assign(header);
    current_.header += "\r\n";
}

void ReportWriter::startFrom(std::string text) {
    const std::lock_guard lock(mutex_);
    if (current_.any())
        frozen_ = std::exchange(current_, {});
    current_.fresh = true;
    current_.header = std::move(text);
}

std::uint64_t ReportWriter::append(const std::string& path, std::string_view line) {
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        current_.lines += line;
        current_.path = path;
        number = current_.upTo = ++handed_;
    }
    wake_.notify_one();
    return number;
}

void ReportWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (!pending() || !thread_.joinable()) && !busy_; });
}

std::string ReportWriter::text() {
    waitIdle();
    const std::lock_guard lock(mutex_);
    return (current_.fresh ? current_.header : text_) + current_.lines;
}

std::vector<ReportWriter::Result> ReportWriter::takeResults() {
    const std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void ReportWriter::finish() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ReportWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending() || stopping_; });
        if (!pending()) // stopping with nothing left to save
            break;
        // Takes every line waiting: one save for all of them.
        Pending taken = frozen_.any() ? std::exchange(frozen_, {}) : std::exchange(current_, {});
        if (taken.fresh)
            text_ = std::move(taken.header);
        text_ += taken.lines;
        busy_ = true;
        lock.unlock();
        FileResult status = save_(taken.path, text_);
        lock.lock();
        results_.push_back({taken.upTo, taken.path, std::move(status)});
        lock.unlock();
        if (notify_)
            notify_();
        lock.lock();
        // Idle only once told: a caller that waited finds the news sent.
        busy_ = false;
        if (!pending())
            idle_.notify_all();
    }
}

} // namespace gradix
