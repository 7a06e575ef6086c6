// SPDX-License-Identifier: MIT
#pragma once

namespace gradix {

class MainWindow;

// What assistive technology needs beyond the visible texts: names for the
// entry fields (their visible neighbours say only "0" and "C"), the alert role
// of the warning line and an announcement each time it is uncovered, roles and
// names for the two windows and the pictures, the link role with a "click"
// action for the two links and the portrait, the face as one still picture
// with a "click" action that opens the about window, and a name for the degree
// signs.
// The names follow every language the window applies; until then they are
// Russian, as the design-time texts are. The names are i18n's accessibleName().
//
// Call once from the main window's constructor, after its controls exist.
void installAccessibility(MainWindow& window);

} // namespace gradix
