// SPDX-License-Identifier: MIT
#pragma once

// The Windows forms of the pictures, for the resources of gradix.exe: an icon
// file, a cursor file and device-independent bitmaps. They are made from the
// committed PNG and JPEG files, so that both programs show the same pixels and
// the same input gives the same bytes on every run.

#include <QByteArray>
#include <QImage>
#include <vector>

namespace gradix::pictures {

// A bitmap file: 32 bits with alpha when the picture has any, else 24 bits.
QByteArray bitmapFile(const QImage& picture);

struct IconEntry {
    QImage picture;
    // A PNG stream stored as it is (the usual form of the 256-pixel entry);
    // empty for an entry stored as a bitmap with its mask.
    QByteArray png;
};
QByteArray iconFile(const std::vector<IconEntry>& entries);
QByteArray cursorFile(const QImage& picture, int hotSpotX, int hotSpotY);

} // namespace gradix::pictures
