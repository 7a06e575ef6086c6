#include "ui/pictures.h"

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

QPixmap portraitPicture() { return QPixmap(QStringLiteral(":/gradix/portrait.jpg")); }

QIcon snowflakeIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/gradix/snowflake-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/gradix/snowflake-32.png"), QSize(32, 32));
    return icon;
}

QCursor handCursor() {
    const QPixmap hand(QStringLiteral(":/gradix/hand-cursor.png"));
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, 12, 1);
}

} // namespace gradix
