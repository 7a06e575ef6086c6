// SPDX-License-Identifier: MIT
#pragma once

#include "form/form1_layout.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace gradix {

// The program's pictures, embedded as resources.
using Face = FacePicture;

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
