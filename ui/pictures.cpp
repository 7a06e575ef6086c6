// SPDX-License-Identifier: MIT
#include "ui/pictures.h"

#include <algorithm>
#include <cmath>

namespace gradix {

QPixmap facePicture(Face face) {
    switch (face) {
    case Face::Grimace:
        return QPixmap(QStringLiteral(":/gradix/face-grimace.png"));
    case Face::Snarl:
        return QPixmap(QStringLiteral(":/gradix/face-snarl.png"));
    case Face::Calm:
        break;
    }
    return QPixmap(QStringLiteral(":/gradix/face-calm.png"));
}

QPixmap pixelArtForScale(const QPixmap& picture, qreal devicePixelRatio) {
    // A scale a hair below a whole number (1.9999...) still counts as that number.
    const int factor = std::max(1, static_cast<int>(std::floor(devicePixelRatio + 1e-6)));
    QPixmap scaled =
        picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

QPixmap portraitPicture() {
    return QPixmap(QStringLiteral(":/gradix/portrait.jpg"));
}

QIcon snowflakeIcon() {
    QIcon icon;
    // 16 and 32 pixels at scale 1, 32 and 64 at scale 2; each file is decoded
    // as it is added, at start-up.
    for (int size : {16, 32, 64})
        icon.addFile(QStringLiteral(":/gradix/snowflake-%1.png").arg(size), QSize(size, size));
    return icon;
}

QCursor handCursor() {
    const QPixmap hand(QStringLiteral(":/gradix/hand-cursor.png"));
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, 12, 1);
}

} // namespace gradix
