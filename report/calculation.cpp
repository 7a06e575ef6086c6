// SPDX-License-Identifier: MIT
#include "report/calculation.h"

#include "convert/comma_normalisation.h"
#include "report/report_line.h"

#include <algorithm>

namespace gradix {

Calculation calculate(Scale typed, const FieldTexts& fields) {
    Calculation calculation;
    calculation.normalised = normaliseFields(fields);
    FieldTexts current;
    for (Scale s : allScales) {
        const auto& text = calculation.normalised[indexOf(s)];
        current[indexOf(s)] = text ? *text : fields[indexOf(s)];
    }
    calculation.conversion = convertFrom(typed, current);
    return calculation;
}

void calculateTyped(Scale scale, std::string_view bytes, std::string_view lineStamp,
                    TypedCalculation& result) {
    result.belowAbsoluteZero = false;
    result.line.clear();
    FieldTexts& fields = result.fields;
    for (std::string& field : fields) {
        field.clear();
    }
    std::string& text = fields[indexOf(scale)];
    result.fault = toFieldText(bytes, text);
    if (result.fault != TextFault::None) {
        result.outcome = TypedCalculation::Outcome::NotText;
        return;
    }
    // calculate() with one field set: normaliseFields writes back that one
    // with its commas as points (commaToPoint) and leaves the empty ones; done
    // here in place, since a column has no fields to write back.
    std::replace(text.begin(), text.end(), ',', '.');
    if (!convertFrom(scale, fields, result.conversion)) {
        result.outcome = TypedCalculation::Outcome::OutOfRange;
        return;
    }
    result.outcome = TypedCalculation::Outcome::Converted;
    result.belowAbsoluteZero = result.conversion.belowAbsoluteZero;
    appendReportLine(result.line, scale, result.conversion.texts, lineStamp);
}

} // namespace gradix
