// SPDX-License-Identifier: MIT
#include "report/report_writer.h"

#include <utility>

namespace gradix {

ReportWriter::ReportWriter(Save save, Notify notify)
    : save_(std::move(save)), notify_(std::move(notify)), thread_([this] { run(); }) {}

ReportWriter::~ReportWriter() {
    finish();
}

std::uint64_t ReportWriter::save(const std::string& path, ReportText text) {
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        if (current_.any() && !current_.text.sameReport(text))
            frozen_ = std::exchange(current_, {});
        current_.path = path;
        current_.text = std::move(text);
        number = current_.upTo = ++handed_;
    }
    wake_.notify_one();
    return number;
}

void ReportWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (!pending() || !thread_.joinable()) && !busy_; });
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
        // The newest request stands for every one before it.
        Pending taken = frozen_.any() ? std::exchange(frozen_, {}) : std::exchange(current_, {});
        busy_ = true;
        lock.unlock();
        FileResult status = save_(taken.path, taken.text);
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
