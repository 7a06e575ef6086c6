// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

namespace gradix {

// The window is laid out in twips, 15 to a pixel at 96 dpi; Qt's logical pixels
// keep that ratio and scale it on HiDPI screens.
inline constexpr int twipsPerPixel = 15;

constexpr int pixels(int twips) {
    return twips / twipsPerPixel;
}

constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// The window's heights. The classic program fixes the outer heights; on Linux the window
// manager draws a frame of its own size, so the client heights are what we set.
inline constexpr int normalOuterHeightTwips = 3120;
inline constexpr int warningOuterHeightTwips = 3825;
inline constexpr int nominalFrameTwips = 375; // title bar and borders of the classic frame
inline constexpr int clientWidthTwips = 5745;
inline constexpr int normalClientHeightTwips = normalOuterHeightTwips - nominalFrameTwips;   // 2745
inline constexpr int warningClientHeightTwips = warningOuterHeightTwips - nominalFrameTwips; // 3450

} // namespace gradix
