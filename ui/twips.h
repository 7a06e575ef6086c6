// SPDX-License-Identifier: MIT
#pragma once

#include "form/form1_layout.h"

#include <QRect>

namespace gradix {

// The form's twips as Qt's logical pixels, which keep the 96-dpi ratio and
// are scaled on HiDPI screens.
constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

constexpr QRect twipsRect(const TwipsRect& twips) {
    const PixelRect r = pixels(twips);
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace gradix
