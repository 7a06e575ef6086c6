// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/language.h"

#include <functional>
#include <string>
#include <windows.h>

namespace gradix::win {

// Shows the about window: the portrait alone (Picture2, whose click opens the
// web site) in a small fixed tool window with a close button only and no
// task-bar button, without an owner, centred on `owner`'s monitor. One at most:
// when it is open already it comes to the front instead. With `activate`
// false it is shown without taking the keyboard from the window in use.
// `linkFailed` hears of an address the system could not open.
HWND showAboutWindow(HWND owner, bool activate, Language language,
                     std::function<void(const std::string& address)> linkFailed);

// The about window while it is open, nullptr once it is closed.
HWND aboutWindow();

} // namespace gradix::win
