// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/language.h"

#include <QString>

namespace gradix {

class MainWindow;

// What assistive technology needs beyond the visible texts: names for the
// entry fields (their visible neighbours say only "0" and "C"), the alert role
// of the warning line and an announcement each time it is uncovered, and roles
// and names for the two windows and the pictures, the link role with a "click"
// action for the two links and the portrait, and a name for the degree signs.
// The names follow every language the window applies; until then they are
// Russian, as the design-time texts are.
//
// Call once from the main window's constructor, after its controls exist.
void installAccessibility(MainWindow& window);

// Names of the controls that show no text of their own.
QString portraitName(Language language);  // Picture2 of the about window
QString animationName(Language language); // Image1, the face
QString degreesName(Language language);   // Label1, the raised "0" of a degree sign

} // namespace gradix
