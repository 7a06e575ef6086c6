// SPDX-License-Identifier: MIT
// The three faces of the animation. They share one head, a red disc lit from the
// upper left with horns and a beard, and differ in eyes and mouth only, so that
// switching frames moves nothing but the expression.

#include "pictures.h"
#include "pixel_art.h"

#include <array>
#include <cmath>
#include <string_view>

namespace gradix::pictures {
namespace {

constexpr int width = 19;
constexpr int height = 24;

constexpr std::array inks{
    Ink{'.', qRgba(0, 0, 0, 0)},      // background
    Ink{'K', qRgb(0, 0, 0)},          // eyes, brows, mouth
    Ink{'1', qRgb(0xff, 0x9a, 0x80)}, // highlight
    Ink{'2', qRgb(0xff, 0x4a, 0x30)}, // bright red
    Ink{'3', qRgb(0xe0, 0x1c, 0x14)}, // red
    Ink{'4', qRgb(0xb0, 0x0c, 0x0c)}, // dark red
    Ink{'5', qRgb(0x6a, 0x02, 0x06)}, // rim
    Ink{'h', qRgb(0xe6, 0xe4, 0xde)}, // horn, lit
    Ink{'g', qRgb(0xa8, 0xa6, 0xa0)}, // horn, shaded
    Ink{'G', qRgb(0x6c, 0x6a, 0x66)}, // horn outline
    Ink{'d', qRgb(0x50, 0x50, 0x50)}, // beard
    Ink{'e', qRgb(0x30, 0x30, 0x30)}, // beard, shaded
    Ink{'W', qRgb(0xff, 0xff, 0xff)}, // teeth
    Ink{'t', qRgb(0xc8, 0xc4, 0xc0)}, // gaps between the teeth
    Ink{'m', qRgb(0x40, 0x00, 0x04)}, // inside of the open mouth
};

// The head's disc: centre and radius in pixels.
constexpr double centreX = 9.0;
constexpr double centreY = 11.0;
constexpr double discRadius = 8.45;
// Where the light falls on it.
constexpr double lightX = 6.0;
constexpr double lightY = 6.0;

void paintDisc(PixelCanvas& canvas) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x - centreX, y - centreY);
            if (r > discRadius)
                continue;
            if (r > discRadius - 1.0) {
                canvas.set(x, y, '5');
                continue;
            }
            const double lit = std::hypot(x - lightX, y - lightY);
            canvas.set(x, y, lit < 1.5 ? '1' : lit < 5.0 ? '2' : lit < 9.0 ? '3' : '4');
        }
    }
}

// Horns and beard over the disc; the same for every look.
constexpr std::string_view headRows[height]{
    // 0123456789012345678
    ".G---------------G.", //  0
    "GhG-------------GhG", //  1
    "GhgG-----------GghG", //  2
    "GhhgG---------GghhG", //  3
    "GhhhgG-------GghhhG", //  4
    ".GhhhgG-----GghhhG.", //  5
    "--Ghhg-------ghhG--", //  6
    "-------------------", //  7
    "-------------------", //  8
    "-------------------", //  9
    "-------------------", // 10
    "-------------------", // 11
    "-------------------", // 12
    "-------------------", // 13
    "-------------------", // 14
    "-------------------", // 15
    "-------------------", // 16
    "-------------------", // 17
    "-------------------", // 18
    "-------ddddd-------", // 19
    "-------dddde-------", // 20
    "--------dde--------", // 21
    "--------dde--------", // 22
    ".........d.........", // 23
};

// The expressions, laid over the head from its top row down.
constexpr std::string_view calmRows[]{
    // 0123456789012345678
    "-------------------", //  0
    "-------------------", //  1
    "-------------------", //  2
    "-------------------", //  3
    "-------------------", //  4
    "-------------------", //  5
    "-------------------", //  6
    "-------------------", //  7
    "-----KK-----KK-----", //  8  eyes
    "-----KK-----KK-----", //  9
    "-----KK-----KK-----", // 10
    "-------------------", // 11
    "-------------------", // 12
    "----K---------K----", // 13  closed smile
    "-----KK-----KK-----", // 14
    "-------KKKKK-------", // 15
};

// Frowning brows over narrowed eyes, shared by the grimace and the snarl.
constexpr std::string_view angryEyeRows[]{
    // 0123456789012345678
    "-------------------", //  0
    "-------------------", //  1
    "-------------------", //  2
    "-------------------", //  3
    "-------------------", //  4
    "-------------------", //  5
    "---KK---------KK---", //  6  brows, low at the middle
    "-----KK-----KK-----", //  7
    "-------K---K-------", //  8
    "----KKK-----KKK----", //  9  narrowed eyes
    "-----KK-----KK-----", // 10
};

constexpr std::string_view grimaceMouthRows[]{
    // 0123456789012345678
    "-------------------", //  0
    "-------------------", //  1
    "-------------------", //  2
    "-------------------", //  3
    "-------------------", //  4
    "-------------------", //  5
    "-------------------", //  6
    "-------------------", //  7
    "-------------------", //  8
    "-------------------", //  9
    "-------------------", // 10
    "-------------------", // 11
    "-------------------", // 12
    "---K-----------K---", // 13  grin, a row of teeth
    "----KKKKKKKKKKK----", // 14
    "----KWWtWWWtWWK----", // 15
    "-----KKKKKKKKK-----", // 16
};

constexpr std::string_view snarlMouthRows[]{
    // 0123456789012345678
    "-------------------", //  0
    "-------------------", //  1
    "-------------------", //  2
    "-------------------", //  3
    "-------------------", //  4
    "-------------------", //  5
    "-------------------", //  6
    "-------------------", //  7
    "-------------------", //  8
    "-------------------", //  9
    "-------------------", // 10
    "-------------------", // 11
    "----KKKKKKKKKKK----", // 12  wide open, fangs above and below
    "---KmWWmmmmmWWmK---", // 13
    "---KmmWmmmmmWmmK---", // 14
    "---KmmmmmmmmmmmK---", // 15
    "----KmmWmmmWmmK----", // 16
    "----KmWWmmmWWmK----", // 17
    "-----KKKKKKKKK-----", // 18
};

} // namespace

QImage face(Face look) {
    PixelCanvas canvas(width, height, inks);
    paintDisc(canvas);
    canvas.overlay(headRows);
    switch (look) {
    case Face::Calm:
        canvas.overlay(calmRows);
        break;
    case Face::Grimace:
        canvas.overlay(angryEyeRows);
        canvas.overlay(grimaceMouthRows);
        break;
    case Face::Snarl:
        canvas.overlay(angryEyeRows);
        canvas.overlay(snarlMouthRows);
        break;
    }
    return canvas.image();
}

} // namespace gradix::pictures
