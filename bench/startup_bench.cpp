// SPDX-License-Identifier: MIT
// Start-up, idle memory and idle CPU of a Qt program against its floor, on the
// X server named by $DISPLAY (Xvfb in tools/bench.sh).
//
//   gradix_startup_bench [--runs N] [--settle S] [--cpu-seconds S] [--wake-seconds S]
//                        SUBJECT FLOOR
//
// Runs SUBJECT and FLOOR alternately, N times each (30 by default) after one
// unmeasured warm-up run of both (font and shader caches), and prints each
// round's ratio beside the medians: the spread shows how much of a ratio is the
// machine's noise. Start-up is the time from just before the program is
// spawned to the X server's MapNotify of its first top-level window (the one
// whose _NET_WM_PID is the child's); the resident memory is
// VmRSS of /proc/<pid>/status S seconds after that. Then, once, SUBJECT is left
// idle for --cpu-seconds and the CPU it used (utime + stime of /proc/<pid>/stat)
// is given as a share of one core. Then, once more, SUBJECT is left idle for
// --wake-seconds with the pointer on its window (as a user's often is) and its
// wake-ups are counted: the voluntary context switches of each of its threads
// (/proc/<pid>/task/*/status). Their floor is what its own timers need: the
// 250 ms animation, the 1 s clock and the 65 s about-window timer.

#include "bench/measured_program.h"
#include "bench/statistics.h"
#include "bench/table.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using gradix::bench::median;
using gradix::bench::procField;
using gradix::bench::quantile;
using gradix::bench::readInteger;
using gradix::bench::stopProgram;
using gradix::bench::windowPid;

using Clock = std::chrono::steady_clock;

struct Sample {
    double startupSeconds = 0;
    long rssKiB = 0;
    double cpuShare = -1; // of one core, when measured
    // Wake-ups per second of each thread, by thread name, when measured.
    std::map<std::string, double> wakeRates;
};

long residentKiB(pid_t pid) {
    return procField("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
}

// utime + stime in clock ticks; the fields after the command name, which is in
// brackets and may itself hold blanks.
long cpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::vector<std::string> fields;
    std::istringstream rest(text.substr(close + 1));
    for (std::string f; rest >> f;) {
        fields.push_back(f);
    }
    // fields[0] is the state (field 3 of the file); utime and stime are 14 and 15.
    return fields.size() > 12 ? readInteger(fields[11]) + readInteger(fields[12]) : 0;
}

// Voluntary context switches of each thread of `pid`, by thread id: each is one
// time the thread slept and was woken.
std::map<std::string, std::pair<std::string, long>> threadSwitches(pid_t pid) {
    std::map<std::string, std::pair<std::string, long>> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return threads;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string tid = entry->d_name;
        if (tid.empty() || tid.front() == '.') {
            continue;
        }
        std::string path = tasks;
        path += '/';
        path += tid;
        path += "/status";
        std::ifstream status(path);
        std::string name;
        long switches = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) {
                const std::size_t start = line.find_first_not_of(" \t", 5);
                name = start == std::string::npos ? "" : line.substr(start);
            } else if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                const std::size_t digits = line.find_first_of("0123456789");
                switches = digits == std::string::npos
                               ? 0
                               : readInteger(std::string_view(line).substr(digits));
            }
        }
        threads[tid] = {name, switches};
    }
    closedir(dir);
    return threads;
}

// Spawns `program` and waits for its first top-level window to be mapped.
std::optional<Sample> measure(Display* display, const std::string& program, double settleSeconds,
                              double cpuSeconds, double wakeSeconds, std::string& problem) {
    while (XPending(display) > 0) { // events of earlier runs
        XEvent discarded;
        XNextEvent(display, &discarded);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
        rc != 0) {
        problem = program + ": " + std::strerror(rc);
        return std::nullopt;
    }

    const Clock::time_point deadline = start + std::chrono::seconds(30);
    std::optional<Clock::time_point> mapped;
    Window window = None;
    while (!mapped) {
        if (XPending(display) == 0) {
            if (Clock::now() > deadline) {
                problem = program + " showed no window within 30 s";
                stopProgram(pid, std::chrono::seconds(2));
                return std::nullopt;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                problem = program + " ended before it showed a window";
                return std::nullopt;
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect &&
            windowPid(display, event.xmap.window) == pid) {
            mapped = Clock::now();
            window = event.xmap.window;
        }
    }

    Sample sample;
    sample.startupSeconds = std::chrono::duration<double>(*mapped - start).count();
    std::this_thread::sleep_until(*mapped + std::chrono::duration<double>(settleSeconds));
    sample.rssKiB = residentKiB(pid);
    if (cpuSeconds > 0) {
        const long before = cpuTicks(pid);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(cpuSeconds));
        const long after = cpuTicks(pid);
        const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
        sample.cpuShare = static_cast<double>(after - before) /
                          static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
    }
    if (wakeSeconds > 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) != 0) {
            XWarpPointer(display, None, window, 0, 0, 0, 0, attributes.width / 2,
                         attributes.height / 2);
            XSync(display, False);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1)); // the enter events
        const auto before = threadSwitches(pid);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(wakeSeconds));
        const auto after = threadSwitches(pid);
        const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
        for (const auto& [tid, thread] : after) {
            const auto earlier = before.find(tid);
            const long first = earlier == before.end() ? 0 : earlier->second.second;
            sample.wakeRates[thread.first] += static_cast<double>(thread.second - first) / elapsed;
        }
    }
    stopProgram(pid, std::chrono::seconds(2));
    return sample;
}

// Each round's SUBJECT / FLOOR, then their median, quartiles and extremes.
void printRounds(const char* what, const std::vector<double>& subject,
                 const std::vector<double>& floor) {
    namespace gb = gradix::bench;
    std::vector<double> ratios;
    std::string list;
    for (std::size_t i = 0; i < subject.size() && i < floor.size(); ++i) {
        ratios.push_back(floor[i] > 0 ? subject[i] / floor[i] : 0);
        list += (list.empty() ? "" : " ") + gb::fixed(ratios.back(), 2);
    }
    std::printf("%s, gradix / floor each round: %s\n", what, list.c_str());
    std::printf(
        "  median %s, quartiles %s-%s, range %s-%s\n", gb::fixed(median(ratios), 2).c_str(),
        gb::fixed(quantile(ratios, 0.25), 2).c_str(), gb::fixed(quantile(ratios, 0.75), 2).c_str(),
        gb::fixed(quantile(ratios, 0), 2).c_str(), gb::fixed(quantile(ratios, 1), 2).c_str());
}

int usage() {
    std::fputs("usage: gradix_startup_bench [--runs N] [--settle S] [--cpu-seconds S] "
               "[--wake-seconds S] SUBJECT FLOOR\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 30;
    double settle = 2;
    double cpuSeconds = 30;
    double wakeSeconds = 60;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const auto number = [&](double& target) {
            if (i + 1 >= argc) {
                return false;
            }
            const std::string_view v = argv[++i];
            return std::from_chars(v.data(), v.data() + v.size(), target).ec == std::errc();
        };
        double value = 0;
        bool understood = true;
        if (a == "--runs") {
            understood = number(value) && value >= 1;
            runs = static_cast<int>(value);
        } else if (a == "--settle") {
            understood = number(settle);
        } else if (a == "--cpu-seconds") {
            understood = number(cpuSeconds);
        } else if (a == "--wake-seconds") {
            understood = number(wakeSeconds);
        } else if (!a.empty() && a.front() != '-') {
            programs.emplace_back(a);
        } else {
            understood = false;
        }
        if (!understood) {
            return usage();
        }
    }
    if (programs.size() != 2) {
        return usage();
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display \"%s\"\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    std::vector<double> startup[2];
    std::vector<double> memory[2];
    std::string problem;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches up
        for (int p = 0; p < 2; ++p) {
            const auto sample = measure(display, programs[p], settle, 0, 0, problem);
            if (!sample) {
                std::fprintf(stderr, "%s\n", problem.c_str());
                return 1;
            }
            if (run >= 0) {
                startup[p].push_back(sample->startupSeconds);
                memory[p].push_back(static_cast<double>(sample->rssKiB));
            }
        }
    }
    std::optional<Sample> idle;
    if (cpuSeconds > 0) {
        idle = measure(display, programs[0], settle, cpuSeconds, 0, problem);
        if (!idle) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
    }
    std::optional<Sample> woken;
    if (wakeSeconds > 0) {
        woken = measure(display, programs[0], settle, 0, wakeSeconds, problem);
        if (!woken) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
    }
    XCloseDisplay(display);

    namespace gb = gradix::bench;
    const auto mib = [](double kib) {
        return gb::fixed(kib / 1024, 1) + " MiB";
    };
    std::printf("Start-up to the first mapped window and resident memory %s s later, median of %d "
                "alternating runs each\n",
                gb::fixed(settle, 1).c_str(), runs);
    gb::Table table({"measure", "gradix", "floor", "ratio", "goal", "verdict"});
    const double t0 = median(startup[0]);
    const double t1 = median(startup[1]);
    const double m0 = median(memory[0]);
    const double m1 = median(memory[1]);
    table.add({"start-up", gb::duration(t0), gb::duration(t1), gb::ratio(t0, t1), "<= 1.25x",
               gb::verdict(t0, t1, 1.25)});
    table.add({"resident memory", mib(m0), mib(m1), gb::ratio(m0, m1), "<= 1.25x",
               gb::verdict(m0, m1, 1.25)});
    table.print();
    std::puts("");
    printRounds("start-up", startup[0], startup[1]);
    printRounds("resident memory", memory[0], memory[1]);
    if (idle) {
        std::printf("\nIdle CPU of gradix over %s s with the animation running: %s%% of one core "
                    "(goal under 1%%): %s\n",
                    gb::fixed(cpuSeconds, 0).c_str(), gb::fixed(idle->cpuShare * 100, 2).c_str(),
                    idle->cpuShare < 0.01 ? "within goal" : "MISSED");
    }
    if (woken) {
        // The timers' own need: the 250 ms animation, the 1 s clock, the 65 s timer.
        const double floor = 4.0 + 1.0 + 1.0 / 65;
        double total = 0;
        std::string threads;
        for (const auto& [name, rate] : woken->wakeRates) {
            total += rate;
            threads += (threads.empty() ? "" : ", ") + name + " " + gb::fixed(rate, 1);
        }
        std::printf("\nIdle wake-ups of gradix over %s s with the animation running, pointer on "
                    "the window\n",
                    gb::fixed(wakeSeconds, 0).c_str());
        gb::Table wakes({"measure", "gradix", "floor", "ratio", "goal", "verdict"});
        wakes.add({"wake-ups per second", gb::fixed(total, 1), gb::fixed(floor, 2) + ": timers",
                   gb::ratio(total, floor), "<= 6 /s", total <= 6 ? "within goal" : "MISSED"});
        wakes.print();
        std::printf("per thread: %s\n", threads.c_str());
    }
    return 0;
}
