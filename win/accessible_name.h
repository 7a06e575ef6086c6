// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <windows.h>

namespace gradix::win {

// The name a screen reader gets for `control` through Active Accessibility,
// in place of the one the system would find (an EDIT's from the label before
// it, a label's from its text), and a role in place of the system's unless
// `role` is 0. Called again, it renames the control and says so.
void setAccessibleName(HWND control, const std::wstring& name, LONG role = 0);

} // namespace gradix::win
