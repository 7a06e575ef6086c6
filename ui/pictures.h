// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <cstdint>

namespace gradix {

// The program's pictures, embedded as resources.
enum class Face : std::uint8_t { Calm, Grimace, Snarl };

QPixmap facePicture(Face face);
// Pixel art for a screen of the given scale: each picture pixel becomes a square
// of as many whole device pixels as the scale holds (at least one), without
// smoothing. The result carries the scale as its device pixel ratio, so that it
// is drawn one to one; at scale 1 and 2 it covers the picture's natural size.
QPixmap pixelArtForScale(const QPixmap& picture, qreal devicePixelRatio);
QPixmap portraitPicture();
QIcon snowflakeIcon();
QCursor handCursor(); // hot spot on the tip of the index finger

} // namespace gradix
