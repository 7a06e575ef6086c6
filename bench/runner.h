// SPDX-License-Identifier: MIT
#pragma once

// What the benchmark programs share: Google Benchmark runs every case with
// repetitions in random order (so that a slow moment of the machine does not
// fall on one side of a comparison only), this collector keeps the median of
// each case, so that the program can print each subject's ratio to its floor.

#include "bench/table.h"

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gradix::bench {

class MedianCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (const std::optional<std::string> error = errorOf(run)) {
                errors_.push_back(run.run_name.function_name + ": " + *error);
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                seconds_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    // Median wall time of one iteration of the case registered as `name`, in
    // seconds; 0 when it did not run.
    double seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? 0.0 : found->second;
    }

    const std::vector<std::string>& errors() const { return errors_; }

private:
    // The message of a case that failed (SkipWithError, the only skip the
    // benchmarks use). Google Benchmark 1.8 renamed the run's error_occurred
    // and error_message to skipped and skip_message; whichever the installed
    // library has is read.
    template <typename R> static std::optional<std::string> errorOf(const R& run) {
        if constexpr (requires { run.skip_message; }) {
            if (run.skipped) {
                return run.skip_message;
            }
        } else {
            if (run.error_occurred) {
                return run.error_message;
            }
        }
        return std::nullopt;
    }

    std::map<std::string, double> seconds_;
    std::vector<std::string> errors_;
};

// Runs every registered case with the defaults below; arguments given on the
// command line come later and so win (e.g. --benchmark_repetitions=3).
// `minTime` is the least time in seconds that one repetition of a case runs;
// GRADIX_BENCHMARK_MIN_TIME_UNIT is the unit the installed library wants
// after it ("s" from 1.8 on, none before; bench/CMakeLists.txt).
inline void runAll(int argc, char** argv, MedianCollector& collector,
                   const char* minTime = "0.05") {
    std::vector<std::string> arguments{
        argv[0], "--benchmark_repetitions=7", "--benchmark_enable_random_interleaving=true",
        std::string("--benchmark_min_time=") + minTime + GRADIX_BENCHMARK_MIN_TIME_UNIT};
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    std::vector<char*> pointers;
    pointers.reserve(arguments.size());
    for (std::string& a : arguments) {
        pointers.push_back(a.data());
    }
    int count = static_cast<int>(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
}

} // namespace gradix::bench
