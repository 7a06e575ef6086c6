// SPDX-License-Identifier: MIT
// A column of 1,000,000 readings through the real `gradix --from C` (a process
// of its own, reading the lines from a file and writing to /dev/null), against
// two floors that read the same file and hand their lines to one buffered
// write(), to the same /dev/null. The bare floor takes each line with one
// std::from_chars and writes three values with std::to_chars at 15 significant
// digits. The fair floor does the work the program must do: it also reads each
// written value back with std::from_chars (the out-of-range check) and writes
// the report line's degree signs and letters. Each side runs several times,
// alternately; the medians are compared. The benchmark pins itself to the CPU
// it starts on, and so the program it spawns too: on a virtual machine the
// cores can differ widely in speed, and the two sides must run on the same one.
//
//   gradix_bench_column PROGRAM [--lines N] [--runs N]

#include "bench/statistics.h"
#include "bench/table.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Readings from -200 to 200 in tenths: "-200", "-199.9", ... "0", "0.1", ...
std::string column(long lines) {
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 7);
    char buffer[32];
    for (long i = 0; i < lines; ++i) {
        const double value = static_cast<double>(i % 4001 - 2000) / 10.0;
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        text += '\n';
    }
    return text;
}

double runProgram(const std::string& program, const std::string& input) {
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--from"),
                            const_cast<char*>("C"), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    close(in);
    close(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s --from C failed\n", program.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(end - start).count();
}

// The floor: the least any converter of a column must do; `fair`: with the
// program's read-back of each value and its line's signs.
double runFloor(const std::string& input, bool fair) {
    const auto start = Clock::now();
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    std::vector<char> chunk(1 << 16);
    std::string pending;
    std::string output;
    output.reserve(1 << 17);
    static constexpr const char* fairSigns[] = {
        "\xC2\xB0 C = ", "\xC2\xB0 F = ", "\xC2\xB0 R = ", "\xC2\xB0 K"};
    long outOfRange = 0;
    const auto convertLine = [&](const char* begin, const char* end) {
        double x = 0;
        std::from_chars(begin, end, x);
        const double values[3] = {9.0 / 5.0 * x + 32, 4.0 / 5.0 * x, x + 273.15};
        char text[32];
        output.append(begin, end);
        for (std::size_t i = 0; i < 3; ++i) {
            output += fair ? fairSigns[i] : " ";
            char* written =
                std::to_chars(text, text + sizeof text, values[i], std::chars_format::general, 15)
                    .ptr;
            if (fair) {
                double back = 0;
                std::from_chars(text, written, back);
                outOfRange += std::isfinite(back) ? 0 : 1;
            }
            output.append(text, static_cast<std::size_t>(written - text));
        }
        if (fair) {
            output += fairSigns[3];
        }
        output += '\n';
        if (output.size() >= (1 << 16)) {
            (void)!write(out, output.data(), output.size());
            output.clear();
        }
    };
    for (ssize_t got; (got = read(in, chunk.data(), chunk.size())) > 0;) {
        const char* p = chunk.data();
        const char* end = p + got;
        while (p < end) {
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (newline == nullptr) {
                pending.append(p, end);
                break;
            }
            if (!pending.empty()) {
                pending.append(p, newline);
                convertLine(pending.data(), pending.data() + pending.size());
                pending.clear();
            } else {
                convertLine(p, newline);
            }
            p = newline + 1;
        }
    }
    (void)!write(out, output.data(), output.size());
    close(in);
    close(out);
    if (outOfRange > 0) {
        std::fprintf(stderr, "the fair floor read %ld values back out of range\n", outOfRange);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps this process, and the programs it spawns, on the CPU it runs on now;
// returns that CPU, or -1 when it cannot (the runs then go unpinned).
int pinToCurrentCpu() {
    const int cpu = sched_getcpu();
    if (cpu < 0) {
        return -1;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [--lines N] [--runs N]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    long lines = 1'000'000;
    int runs = 7;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--lines") == 0) {
            lines = std::atol(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::atoi(argv[i + 1]);
        }
    }
    char folder[] = "/tmp/gradix-column-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string input = std::string(folder) + "/column.txt";
    {
        const std::string text = column(lines);
        std::FILE* f = std::fopen(input.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const int cpu = pinToCurrentCpu();
    runProgram(program, input); // the page cache warm for both
    std::vector<double> subject;
    std::vector<double> floor;
    std::vector<double> fairFloor;
    for (int i = 0; i < runs; ++i) {
        subject.push_back(runProgram(program, input));
        floor.push_back(runFloor(input, false));
        fairFloor.push_back(runFloor(input, true));
    }
    std::remove(input.c_str());
    rmdir(folder);

    using namespace gradix::bench;
    const double s = median(subject);
    const double f = median(floor);
    const double fair = median(fairFloor);
    const auto perLine = [lines](double seconds) {
        return duration(seconds / static_cast<double>(lines));
    };
    std::printf("A column of %ld readings, median of %d alternating runs", lines, runs);
    if (cpu >= 0) {
        std::printf(", all on CPU %d\n", cpu);
    } else {
        std::printf(", unpinned (sched_setaffinity failed)\n");
    }
    Table table({"floor", "gradix --from C", "floor time", "ratio", "goal", "verdict", "per line",
                 "floor per line"});
    table.add({"bare: from_chars + 3 to_chars", duration(s), duration(f), ratio(s, f), "<= 2.5x",
               verdict(s, f, 2.5), perLine(s), perLine(f)});
    table.add({"fair: + 3 read-backs, the line's signs", duration(s), duration(fair),
               ratio(s, fair), "<= 1.5x", verdict(s, fair, 1.5), perLine(s), perLine(fair)});
    table.print();
    return 0;
}
