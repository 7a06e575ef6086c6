// SPDX-License-Identifier: MIT
#pragma once

// A FIFO for the length of a scope, where a program expects a file. Opening it
// to read waits for a writer, forever: should a reader still wait after five
// seconds, a writer comes and goes (the reader then sees an empty file) and the
// test fails, instead of hanging the suite.

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace gradix::testing {

class WatchedFifo {
public:
    explicit WatchedFifo(std::string path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0600) != 0) {
            ADD_FAILURE() << "cannot make the FIFO " << path_;
        }
        watchdog_ = std::thread([this] { watch(); });
    }
    ~WatchedFifo() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        watchdog_.join();
        EXPECT_FALSE(readerWaited_) << "a read of the FIFO " << path_ << " waited for a writer";
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) {
            // A non-blocking open to write succeeds only while a reader waits.
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                readerWaited_ = true;
                close(fd);
            }
        }
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool readerWaited_ = false;
    std::thread watchdog_;
};

} // namespace gradix::testing
