#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace gradix {

// The program's pictures, embedded as resources.
enum class Face { Calm, Grimace, Snarl };

QPixmap facePicture(Face face);
QPixmap portraitPicture();
QIcon snowflakeIcon();
QCursor handCursor(); // hot spot on the tip of the index finger

} // namespace gradix
