// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace gradix {

// Text-to-number reading of a field. Blanks, tabs and line feeds are ignored
// wherever they stand; an optional sign, digits with at most one '.', an optional
// exponent (E or e, optional sign, digits); reading stops at the first character
// that cannot continue the number. A text that does not begin with a number reads
// as 0. Never uses the C locale. A number whose magnitude is beyond the double
// range reads as +/-infinity (callers refuse it); one too small reads as 0 or a
// subnormal, as the nearest double.
double readNumber(std::string_view text);

// Number-to-text writing for a field: at most 15 significant digits, no trailing
// zeros, " " before zero and positive values, "-" before negative ones, "." as the
// point, a zero before the point below 1 (" 0.5"), exponent form "1E+20" /
// "-1.5E-07" when the decimal exponent is below -4 or at least 15, negative zero
// as " 0". Never uses the C locale.
std::string writeNumber(double value);

// The same text into `text`, its storage reused: a column writes three
// numbers a line, most of them too long for a string's own small buffer.
void writeNumber(double value, std::string& text);

// True when writeNumber(value) reads back to a finite double (the largest doubles
// round up past the range at 15 digits and do not).
bool writesBackFinite(double value);

} // namespace gradix
