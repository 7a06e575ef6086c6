// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace gradix {

// The window's fonts are named as on the classic platform, "MS Sans Serif" and "Arial"; neither
// is on Linux, and the fallback for "MS Sans Serif" is far wider than the layout
// was measured for. Liberation Sans matches Arial's metrics and has Cyrillic letters.
void installFontSubstitutions();

QFont dialogFont();    // MS Sans Serif 8.25 pt, the default of every control
QFont fieldFont();     // MS Sans Serif 12 pt
QFont boldFieldFont(); // MS Sans Serif 12 pt bold
QFont checkBoxFont();  // Arial 8.25 pt

} // namespace gradix
