// SPDX-License-Identifier: MIT
#include "form/form1_layout.h"

#include <algorithm>

namespace gradix {

// Looks up a control's design and widens link boxes too narrow for their text.
const Form1ControlLayout& layoutOf(Form1Control control) {
    return form1Controls[indexOf(control)];
}

PixelSpan fitLinkBox(PixelSpan box, int neededWidth, int windowWidth) {
    if (neededWidth <= box.width)
        return box;
    const int centre = box.left + (box.width - 1) / 2;
    PixelSpan fitted;
    fitted.width = std::min(neededWidth, windowWidth);
    // Box at 227, 77 wide, needing 101 of 383: centre 265, left 215.
    fitted.left = std::clamp(centre - fitted.width / 2, 0, windowWidth - fitted.width);
    return fitted;
}

} // namespace gradix
