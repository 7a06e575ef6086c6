// SPDX-License-Identifier: MIT
// The pointing hand of the link labels: white with a black outline, the index
// finger up, its tip on the cursor's hot spot.

#include "pictures.h"
#include "pixel_art.h"

#include <array>

namespace gradix::pictures {
namespace {

// Draws the link cursor from a character map in which each letter picks one of three inks:
// transparent, black or white. The map and the canvas are both 32 by 32, so a character's column
// and row are its pixel's x and y. Shifting the fingertip also means changing handHotSpotX and
// handHotSpotY, which the generator passes on when it builds hand.cur.
constexpr std::array inks{
    Ink{'.', qRgba(0, 0, 0, 0)},
    Ink{'X', qRgb(0, 0, 0)},
    Ink{'o', qRgb(255, 255, 255)},
};

//                               1111111111222222222233
//                     01234567890123456789012345678901
constexpr std::array<std::string_view, 32> rows{
    "................................", //  0
    "...........XXX..................", //  1  tip of the index finger at (12, 1)
    "..........XoooX.................", //  2
    "..........XoooX.................", //  3
    "..........XoooX.................", //  4
    "..........XoooX.................", //  5
    "..........XoooX.................", //  6
    "..........XoooXXXX..............", //  7
    "..........XoooXoooXXXX..........", //  8
    "..........XoooXoooXoooX.........", //  9
    "..........XoooXoooXoooXXX.......", // 10
    "..........XoooXoooXoooXooX......", // 11
    "......XXX.XoooXoooXoooXooX......", // 12
    ".....XoooXXoooXoooXoooXooX......", // 13
    ".....XooooXooooooooooooooX......", // 14
    ".....XoooooooooooooooooooX......", // 15
    "......XooooooooooooooooooX......", // 16
    "......XooooooooooooooooooX......", // 17
    ".......XooooooooooooooooX.......", // 18
    ".......XooooooooooooooooX.......", // 19
    "........XooooooooooooooX........", // 20
    "........XooooooooooooooX........", // 21
    "........XXXXXXXXXXXXXXXX........", // 22
    "................................", // 23
    "................................", // 24
    "................................", // 25
    "................................", // 26
    "................................", // 27
    "................................", // 28
    "................................", // 29
    "................................", // 30
    "................................", // 31
};

} // namespace

QImage handCursor() {
    // The size has to agree with the map: 32 strings of 32 characters.
    PixelCanvas canvas(32, 32, inks);
    // One layer is enough, since the map names an ink for every pixel; the faces instead stack
    // several maps and use '-' where the layer below should show.
    canvas.overlay(rows);
    return canvas.image();
}

} // namespace gradix::pictures
