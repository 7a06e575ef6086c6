// SPDX-License-Identifier: MIT
#include "report/calculation.h"

#include "convert/comma_normalisation.h"
#include "report/report_line.h"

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
    FieldTexts fields;
    result.fault = toFieldText(bytes, fields[indexOf(scale)]);
    if (result.fault != TextFault::None) {
        result.outcome = TypedCalculation::Outcome::NotText;
        return;
    }
    const Calculation calculation = calculate(scale, fields);
    if (!calculation.conversion) {
        result.outcome = TypedCalculation::Outcome::OutOfRange;
        return;
    }
    result.outcome = TypedCalculation::Outcome::Converted;
    result.belowAbsoluteZero = calculation.conversion->belowAbsoluteZero;
    appendReportLine(result.line, scale, calculation.conversion->texts, lineStamp);
}

} // namespace gradix
