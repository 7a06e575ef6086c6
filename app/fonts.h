// SPDX-License-Identifier: MIT
#pragma once

#include "form/form1_layout.h"

#include <QFont>

namespace gradix {

// The window's fonts are named as on the classic platform, "MS Sans Serif" and "Arial"; neither
// is on Linux, and the fallback for "MS Sans Serif" is far wider than the layout
// was measured for. Liberation Sans matches Arial's metrics and has Cyrillic letters.
void installFontSubstitutions();

// A font of the layout tables (form/form1_layout.h) as Qt's.
QFont qtFont(const FormFont& font);

} // namespace gradix
