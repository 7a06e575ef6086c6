// SPDX-License-Identifier: MIT
// One Enter conversion as the window runs it (normaliseFields over the four field texts,
// then convertFrom: the reading, three values, three writings and the read-back
// of the Celsius text), against a floor of one std::from_chars of the typed
// number and four std::to_chars of the same values at 15 significant digits.

#include "bench/runner.h"
#include "convert/comma_normalisation.h"
#include "convert/numeric_text.h"
#include "convert/scale_conversion.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

using gradix::FieldTexts;
using gradix::Scale;

struct Case {
    const char* name;
    Scale input;
    const char* typed;      // as the user types it, with a decimal comma
    const char* normalised; // the same with a point, as from_chars takes it
};

// One typical entry per field; the other three fields are empty, as the first
// key of a new entry leaves them.
constexpr Case cases[] = {
    {"Celsius 36,6", Scale::Celsius, "36,6", "36.6"},
    {"Fahrenheit 97,88", Scale::Fahrenheit, "97,88", "97.88"},
    {"Reaumur 29,28", Scale::Reaumur, "29,28", "29.28"},
    {"Kelvin 309,75", Scale::Kelvin, "309,75", "309.75"},
};

void enterConversion(benchmark::State& state, const Case& c) {
    FieldTexts fields;
    fields[gradix::indexOf(c.input)] = c.typed;
    for (auto _ : state) {
        const auto normalised = gradix::normaliseFields(fields);
        FieldTexts current = fields;
        for (Scale s : gradix::allScales) {
            if (const auto& text = normalised[gradix::indexOf(s)]) {
                current[gradix::indexOf(s)] = *text;
            }
        }
        auto conversion = gradix::convertFrom(c.input, current);
        benchmark::DoNotOptimize(conversion);
    }
}

void charconvFloor(benchmark::State& state, const Case& c) {
    const std::string text = c.normalised;
    char out[4][32];
    for (auto _ : state) {
        double x = 0;
        std::from_chars(text.data(), text.data() + text.size(), x);
        // Three values of the kind the conversion computes, from the reading,
        // so that nothing can be folded at compile time.
        const double values[4] = {x, 9.0 / 5.0 * x + 32, 4.0 / 5.0 * x, x + 273.15};
        for (int i = 0; i < 4; ++i) {
            std::to_chars(out[i], out[i] + sizeof out[i], values[i], std::chars_format::general,
                          15);
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

// The pieces, one call each, against their standard counterparts: where a
// ratio above the goal comes from.
void readOnce(benchmark::State& state) {
    const std::string text = " 309.75";
    for (auto _ : state) {
        benchmark::DoNotOptimize(gradix::readNumber(text));
    }
}
void fromCharsOnce(benchmark::State& state) {
    const std::string text = "309.75";
    for (auto _ : state) {
        double x = 0;
        std::from_chars(text.data(), text.data() + text.size(), x);
        benchmark::DoNotOptimize(x);
    }
}
void writeOnce(benchmark::State& state) {
    double x = 309.75;
    benchmark::DoNotOptimize(x);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gradix::writeNumber(x));
    }
}
void writesBackOnce(benchmark::State& state) {
    double x = 309.75;
    benchmark::DoNotOptimize(x);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gradix::writesBackFinite(x));
    }
}
void toCharsOnce(benchmark::State& state) {
    double x = 309.75;
    benchmark::DoNotOptimize(x);
    char out[32];
    for (auto _ : state) {
        std::to_chars(out, out + sizeof out, x, std::chars_format::general, 15);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark((std::string("enter/") + c.name).c_str(), enterConversion, c)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("floor/") + c.name).c_str(), charconvFloor, c)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("piece/readNumber", readOnce)->UseRealTime();
    benchmark::RegisterBenchmark("piece/from_chars", fromCharsOnce)->UseRealTime();
    benchmark::RegisterBenchmark("piece/writeNumber", writeOnce)->UseRealTime();
    benchmark::RegisterBenchmark("piece/writesBackFinite", writesBackOnce)->UseRealTime();
    benchmark::RegisterBenchmark("piece/to_chars", toCharsOnce)->UseRealTime();
    gradix::bench::MedianCollector collector;
    gradix::bench::runAll(argc, argv, collector);

    std::puts("One Enter conversion (normaliseFields + convertFrom) against one from_chars + four "
              "to_chars");
    gradix::bench::Table table(
        {"entry", "conversion", "from_chars+4 to_chars", "ratio", "goal", "verdict"});
    for (const Case& c : cases) {
        const double subject = collector.seconds(std::string("enter/") + c.name);
        const double floor = collector.seconds(std::string("floor/") + c.name);
        table.add({c.name, gradix::bench::duration(subject), gradix::bench::duration(floor),
                   gradix::bench::ratio(subject, floor), "<= 2x",
                   gradix::bench::verdict(subject, floor, 2.0)});
    }
    table.print();

    std::puts("\nWhere the time goes: one call of each piece (309.75)");
    gradix::bench::Table pieces({"piece", "time", "standard", "time", "ratio"});
    const auto piece = [&](const char* ours, const char* standard) {
        const double a = collector.seconds(std::string("piece/") + ours);
        const double b = collector.seconds(std::string("piece/") + standard);
        pieces.add({ours, gradix::bench::duration(a), standard, gradix::bench::duration(b),
                    gradix::bench::ratio(a, b)});
    };
    piece("readNumber", "from_chars");
    piece("writeNumber", "to_chars");
    piece("writesBackFinite", "to_chars");
    pieces.print();
    for (const std::string& e : collector.errors()) {
        std::fprintf(stderr, "error: %s\n", e.c_str());
    }
    return collector.errors().empty() ? 0 : 1;
}
