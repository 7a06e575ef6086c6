// SPDX-License-Identifier: MIT
// A column of 1,000,000 readings through the real `gradix --from C` (a process
// of its own, reading the lines from a file and writing to /dev/null), against
// a floor that reads the same file, takes each line with one std::from_chars,
// writes three values with std::to_chars at 15 significant digits and hands
// the lines to one buffered write(), to the same /dev/null. Each side runs
// several times, alternately; the medians are compared.
//
//   gradix_bench_column PROGRAM [--lines N] [--runs N]

#include "bench/statistics.h"
#include "bench/table.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// The floor: the least any converter of a column must do.
double runFloor(const std::string& input) {
    const auto start = Clock::now();
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    std::vector<char> chunk(1 << 16);
    std::string pending;
    std::string output;
    output.reserve(1 << 17);
    const auto convertLine = [&](const char* begin, const char* end) {
        double x = 0;
        std::from_chars(begin, end, x);
        const double values[3] = {9.0 / 5.0 * x + 32, 4.0 / 5.0 * x, x + 273.15};
        char text[32];
        output.append(begin, end);
        for (double v : values) {
            output += ' ';
            output.append(
                text,
                std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr);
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
    return std::chrono::duration<double>(Clock::now() - start).count();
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
    runProgram(program, input); // the page cache warm for both
    std::vector<double> subject;
    std::vector<double> floor;
    for (int i = 0; i < runs; ++i) {
        subject.push_back(runProgram(program, input));
        floor.push_back(runFloor(input));
    }
    std::remove(input.c_str());
    rmdir(folder);

    using namespace gradix::bench;
    const double s = median(subject);
    const double f = median(floor);
    std::printf("A column of %ld readings, median of %d alternating runs\n", lines, runs);
    Table table({"measure", "gradix --from C", "floor", "ratio", "goal", "verdict"});
    table.add(
        {"whole column", duration(s), duration(f), ratio(s, f), "<= 2.5x", verdict(s, f, 2.5)});
    table.add({"per line", duration(s / static_cast<double>(lines)),
               duration(f / static_cast<double>(lines)), "", "", ""});
    table.print();
    return 0;
}
