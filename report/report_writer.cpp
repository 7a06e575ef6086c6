// SPDX-License-Identifier: MIT
#include "report/report_writer.h"

#include <algorithm>
#include <utility>

namespace gradix {

ReportWriter::ReportWriter(Save save, Notify notify, std::chrono::milliseconds retryAfter,
                           QuietAction quiet)
    : save_(std::move(save)), notify_(std::move(notify)), retryAfter_(retryAfter),
      quiet_(std::move(quiet)), thread_([this] { run(); }) {}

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

void ReportWriter::reportGrew() {
    if (!quiet_.action)
        return;
    bool first = false;
    {
        const std::lock_guard lock(mutex_);
        quietAt_ = Clock::now() + quiet_.after;
        first = !std::exchange(quietDue_, true);
    }
    if (first)
        wake_.notify_one();
}

void ReportWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (!pending() || !thread_.joinable()) && !busy_; });
}

bool ReportWriter::holding() {
    const std::lock_guard lock(mutex_);
    return held_.any();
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
        const auto work = [this] {
            return pending() || stopping_;
        };
        // Waits for a request or the end. A held save's retry and the quiet
        // after new lines end the wait too; a line that comes meanwhile only
        // moves the quiet's end, which is looked at again when it was due.
        while (!work()) {
            const bool retrying = held_.any();
            if (!retrying && !quietDue_) {
                wake_.wait(lock, [&] { return work() || quietDue_; });
                continue;
            }
            Clock::time_point until = retrying ? retryAt_ : Clock::time_point::max();
            if (quietDue_)
                until = std::min(until, quietAt_);
            if (wake_.wait_until(lock, until, work))
                break;
            const Clock::time_point now = Clock::now();
            if (quietDue_ && now >= quietAt_) {
                quietDue_ = false;
                lock.unlock();
                quiet_.action();
                lock.lock();
            } else if (retrying && now >= retryAt_) {
                break;
            }
        }
        // The newest request stands for every one before it, a held one too.
        Pending taken;
        bool retry = false;
        if (frozen_.any()) {
            taken = std::exchange(frozen_, {});
        } else if (current_.any()) {
            taken = std::exchange(current_, {});
            held_ = {};
        } else if (held_.any()) {
            taken = std::exchange(held_, {}); // its time has come, or the last try
            retry = true;
        } else {
            break; // stopping with nothing left to save
        }
        busy_ = true;
        lock.unlock();
        FileResult status = save_(taken.path, taken.text);
        lock.lock();
        const bool inUse = status.error == FileError::InUse;
        const bool told = !retry || !inUse || stopping_;
        if (inUse && !pending() && !stopping_) {
            held_ = taken; // a view: copying it costs nothing
            retryAt_ = Clock::now() + retryAfter_;
        }
        // One notification stands while results wait untaken, and a success
        // replaces a waiting success: a caller busy for a while (a flood of
        // key presses) finds one piece of news per failure, not one per save.
        const bool firstNews = results_.empty();
        if (told) {
            if (status && !results_.empty() && results_.back().status &&
                results_.back().path == taken.path)
                results_.back().upTo = taken.upTo;
            else
                results_.push_back({taken.upTo, taken.path, std::move(status)});
        }
        lock.unlock();
        if (told && firstNews && notify_)
            notify_();
        lock.lock();
        // Idle only once told: a caller that waited finds the news sent.
        busy_ = false;
        if (!pending())
            idle_.notify_all();
    }
}

} // namespace gradix
