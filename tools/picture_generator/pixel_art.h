// SPDX-License-Identifier: MIT
#pragma once

// Palette pictures drawn pixel by pixel: each colour has a one-letter key, and a
// picture is a list of text rows, one letter per pixel.

#include <QImage>
#include <span>
#include <string_view>

namespace gradix::pictures {

struct Ink {
    char key;
    QRgb colour; // qRgba(0, 0, 0, 0) for the transparent background
};

// In an overlay, this key leaves the pixel below as it is.
inline constexpr char keepPixel = '-';

class PixelCanvas {
public:
    // A width × height palette picture filled with the first ink.
    PixelCanvas(int width, int height, std::span<const Ink> inks);

    // Sets one pixel; positions outside the picture are ignored.
    void set(int x, int y, char key);
    char at(int x, int y) const;

    // Lays rows over the picture from its top-left corner; keepPixel lets the
    // pixel below show through. The rows must match the picture's width.
    void overlay(std::span<const std::string_view> rows);

    // Mirrors the left half onto the right half, for symmetric pictures.
    void mirrorLeftToRight();

    const QImage& image() const { return image_; }

private:
    int indexOf(char key) const;

    QImage image_;
    std::span<const Ink> inks_;
};

} // namespace gradix::pictures
