// SPDX-License-Identifier: MIT
#include "convert/scale_conversion.h"

#include "convert/numeric_text.h"

#include <cmath>

namespace gradix {

namespace {

using Kind = ConversionStep::Kind;

constexpr ConversionStep write(Scale target) {
    return {Kind::Write, target};
}
constexpr ConversionStep absoluteZeroTest{Kind::AbsoluteZeroTest, Scale::Celsius};

// Indexed by the input scale. The test always comes once the Celsius field holds
// its final text, and before the Kelvin field is written where Kelvin is a target.
constexpr std::array<std::array<ConversionStep, 4>, 4> stepsByInput{{
    {write(Scale::Fahrenheit), write(Scale::Reaumur), absoluteZeroTest, write(Scale::Kelvin)},
    {write(Scale::Celsius), write(Scale::Reaumur), absoluteZeroTest, write(Scale::Kelvin)},
    {write(Scale::Celsius), write(Scale::Fahrenheit), absoluteZeroTest, write(Scale::Kelvin)},
    {write(Scale::Celsius), absoluteZeroTest, write(Scale::Fahrenheit), write(Scale::Reaumur)},
}};

constexpr double kelvinOffset = 273.15;
constexpr double fahrenheitOffset = 32;

// value = ((x - difference) * (numerator / denominator)) + sum, each part only
// where present. The ratio is formed as a quotient each time and never stored
// premultiplied, and every step rounds to double on its own (no fused
// multiply-add: the build forbids contraction).
struct Formula {
    bool hasDifference = false;
    double difference = 0;
    int numerator = 0; // 0: no ratio
    int denominator = 0;
    bool hasSum = false;
    double sum = 0;
};

constexpr Formula ratio(int numerator, int denominator) {
    return {false, 0, numerator, denominator, false, 0};
}
constexpr Formula plus(Formula f, double sum) {
    f.hasSum = true;
    f.sum = sum;
    return f;
}
constexpr Formula minus(double difference, Formula f) {
    f.hasDifference = true;
    f.difference = difference;
    return f;
}
constexpr Formula identity{};
constexpr Formula unused{}; // the input's own field is never written

// Indexed by [input][target].
constexpr std::array<std::array<Formula, 4>, 4> formulas{{
    // from Celsius
    {unused, plus(ratio(9, 5), fahrenheitOffset), ratio(4, 5), plus(identity, kelvinOffset)},
    // from Fahrenheit
    {minus(fahrenheitOffset, ratio(5, 9)), unused, minus(fahrenheitOffset, ratio(4, 9)),
     plus(minus(fahrenheitOffset, ratio(5, 9)), kelvinOffset)},
    // from Reaumur
    {ratio(5, 4), plus(ratio(9, 4), fahrenheitOffset), unused, plus(ratio(5, 4), kelvinOffset)},
    // from Kelvin
    {minus(kelvinOffset, identity), plus(minus(kelvinOffset, ratio(9, 5)), fahrenheitOffset),
     minus(kelvinOffset, ratio(4, 5)), unused},
}};

double evaluate(const Formula& formula, double x) {
    double value = x;
    if (formula.hasDifference) {
        value = value - formula.difference;
    }
    if (formula.numerator != 0) {
        const double quotient =
            static_cast<double>(formula.numerator) / static_cast<double>(formula.denominator);
        value = value * quotient;
    }
    if (formula.hasSum) {
        value = value + formula.sum;
    }
    // Once a step leaves the range the rest stays out of it (the ratios are
    // positive and finite), so the final value tells for all steps.
    return value;
}

} // namespace

std::span<const ConversionStep> conversionSteps(Scale input) {
    return stepsByInput[indexOf(input)];
}

std::optional<Conversion> convertFrom(Scale input, const FieldTexts& fields) {
    std::optional<Conversion> result(std::in_place);
    if (!convertFrom(input, fields, *result)) {
        result.reset();
    }
    return result;
}

bool convertFrom(Scale input, const FieldTexts& fields, Conversion& result) {
    result.texts = fields;
    result.kelvinCheck = 0.0;
    result.belowAbsoluteZero = false;
    // Nothing writes the input field during a conversion, so one reading of it
    // is the reading every step would make afresh.
    const double x = readNumber(fields[indexOf(input)]);
    if (!std::isfinite(x)) {
        return false;
    }
    // The Celsius field's reading as it stands: the typed text for a Celsius
    // entry, else (once written) the rounded text just written.
    double celsiusReading = x;

    for (const ConversionStep& step : conversionSteps(input)) {
        if (step.kind == Kind::Write) {
            const double value = evaluate(formulas[indexOf(input)][indexOf(step.target)], x);
            if (!std::isfinite(value)) {
                return false;
            }
            std::string& text = result.texts[indexOf(step.target)];
            writeNumber(value, text);
            // The text is read back where its reading is used (the Celsius
            // field's, by the test), or where its 15 digits may round up past
            // the double range; below 1e308 they cannot.
            if (step.target == Scale::Celsius || !(std::fabs(value) < 1e308)) {
                const double shown = readNumber(text);
                if (!std::isfinite(shown)) {
                    return false;
                }
                if (step.target == Scale::Celsius) {
                    celsiusReading = shown;
                }
            }
        } else {
            result.kelvinCheck = celsiusReading + kelvinOffset;
            result.belowAbsoluteZero = result.kelvinCheck <= 0.0;
        }
    }
    return true;
}

} // namespace gradix
