// SPDX-License-Identifier: MIT
#pragma once

#include "form/form1_layout.h"

#include <windows.h>

namespace gradix::win {

// The dots per inch of the monitor a window is on: GetDpiForWindow where the
// system has it (Windows 10 1607 and later, looked up at run time), otherwise
// the screen's, which is the system DPI.
UINT windowDpi(HWND window);

// A length in pixels at 96 dpi, at `dpi`.
inline int scaled(int pixels96, UINT dpi) {
    return MulDiv(pixels96, static_cast<int>(dpi), 96);
}

// A length in twips, in device pixels at `dpi`.
inline int twipsToPixels(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

// The form's font at `dpi`: its points as a character height in pixels, with
// DEFAULT_CHARSET so that Cyrillic texts show, and the family as named (the
// system substitutes one it has). The caller owns the font.
HFONT createFont(const FormFont& font, UINT dpi);

} // namespace gradix::win
