// SPDX-License-Identifier: MIT
#pragma once

#include "report/running_report.h"

#include <windows.h>

namespace gradix::win {

// clipReport on the clipboard by delayed rendering: an offer costs the same at
// the first line and at the hundred-thousandth, and the UTF-16 text is made
// only when a program pastes it. The window that owns it passes its clipboard
// messages to handle().
class ClipboardOwner {
public:
    explicit ClipboardOwner(HWND window) : window_(window) {}

    // Empties the clipboard and offers `text` as CF_UNICODETEXT; false when
    // the clipboard could not be opened (another program holds it).
    bool offer(const ReportText& text);

    // WM_RENDERFORMAT, WM_RENDERALLFORMATS and WM_DESTROYCLIPBOARD; true when
    // `message` was one of them.
    bool handle(UINT message, WPARAM wParam);

    // The text an offer puts on the clipboard, as a paste receives it.
    static HGLOBAL render(const ReportText& text);

private:
    HWND window_;
    ReportText offered_;
    bool offering_ = false;
};

} // namespace gradix::win
