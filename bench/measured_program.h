// SPDX-License-Identifier: MIT
#pragma once

// What the benchmarks read of a program they run: /proc figures, the pid of
// an X window, and the program's end.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <charconv>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

namespace gradix::bench {

inline long readInteger(std::string_view text) {
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The number after `key` in a /proc file of "Key:   123 kB" lines, or 0.
inline long procField(const std::string& path, std::string_view key) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(key, 0) == 0) {
            const std::size_t digits = line.find_first_of("0123456789", key.size());
            return digits == std::string::npos ? 0
                                               : readInteger(std::string_view(line).substr(digits));
        }
    }
    return 0;
}

// The _NET_WM_PID of a window, which Qt sets to its own process.
inline std::optional<pid_t> windowPid(Display* display, Window window) {
    static const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> pid;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// SIGTERM (which ends the program as a close does), then SIGKILL if it has
// not ended within `grace`.
inline void stopProgram(pid_t pid, std::chrono::milliseconds grace) {
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace gradix::bench
