// SPDX-License-Identifier: MIT
#include "pixel_art.h"

#include <cstdio>
#include <cstdlib>

namespace gradix::pictures {

// Turns one-letter keys into pixels of an indexed image, where an ink's position in the legend is
// also its index in the colour table. Drawing by key goes through indexOf(), and at() maps an
// index back to its key. The canvas keeps only a view of the inks, so their array must outlive it.
PixelCanvas::PixelCanvas(int width, int height, std::span<const Ink> inks)
    : image_(width, height, QImage::Format_Indexed8), inks_(inks) {
    QList<QRgb> table;
    for (const Ink& ink : inks)
        table.append(ink.colour);
    image_.setColorTable(table);
    image_.fill(0);
}

int PixelCanvas::indexOf(char key) const {
    for (std::size_t i = 0; i < inks_.size(); ++i) {
        if (inks_[i].key == key)
            return static_cast<int>(i);
    }
    // A key missing from the legend is a mistake in the drawing itself.
    std::fprintf(stderr, "picture generator: no ink for key '%c'\n", key);
    std::abort();
}

void PixelCanvas::set(int x, int y, char key) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    image_.setPixel(x, y, static_cast<uint>(indexOf(key)));
}

char PixelCanvas::at(int x, int y) const {
    return inks_[static_cast<std::size_t>(image_.pixelIndex(x, y))].key;
}

void PixelCanvas::overlay(std::span<const std::string_view> rows) {
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Only the width is checked: set() drops surplus rows, and missing rows leave the lower
        // part unchanged.
        if (rows[y].size() != static_cast<std::size_t>(image_.width())) {
            std::fprintf(stderr, "picture generator: row %zu is %zu wide, not %d\n", y,
                         rows[y].size(), image_.width());
            std::abort();
        }
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] != keepPixel)
                set(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
        }
    }
}

void PixelCanvas::mirrorLeftToRight() {
    const int w = image_.width();
    for (int y = 0; y < image_.height(); ++y) {
        // An odd width keeps its middle column: at 19, columns 0 to 8 land on 18 to 10.
        for (int x = 0; x < w / 2; ++x)
            image_.setPixel(w - 1 - x, y, static_cast<uint>(image_.pixelIndex(x, y)));
    }
}

} // namespace gradix::pictures
