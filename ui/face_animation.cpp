// SPDX-License-Identifier: MIT
#include "ui/face_animation.h"

#include "ui/released_inside.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace gradix {

namespace {

std::size_t faceOf(int frame) {
    return static_cast<std::size_t>(FaceAnimation::frameFaces[static_cast<std::size_t>(frame)]);
}

} // namespace

FaceAnimation::FaceAnimation(QWidget* parent)
    : QWidget(parent),
      pictures_{facePicture(Face::Calm), facePicture(Face::Grimace), facePicture(Face::Snarl)} {
    setFixedSize(frameWidth, frameHeight);
    setCursor(Qt::CrossCursor);
}

QPixmap FaceAnimation::framePicture(int index) const {
    return pictures_[faceOf(index)];
}

void FaceAnimation::step() {
    frameIndex_ = static_cast<std::int16_t>(nextFaceFrame(frameIndex_));
    update();
}

// On a scaled screen a smoothly scaled picture blurs pixel art: each picture
// pixel is drawn as a square of whole device pixels (the pictures are made once
// per scale), centred in the frame on whole device pixels.
void FaceAnimation::paintEvent(QPaintEvent*) {
    const std::size_t face = faceOf(frameIndex_);
    const QPixmap& picture = pictures_[face];
    if (picture.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (ratio < 1) {
        painter.drawPixmap(0, 0, picture);
        return;
    }
    if (ratio != scaledRatio_) {
        scaled_ = {};
        scaledRatio_ = ratio;
    }
    if (scaled_[face].isNull())
        scaled_[face] = pixelArtForScale(picture, ratio);
    const QPixmap& scaled = scaled_[face];
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The frame's origin may fall between device pixels (at 1.5, a frame at
    // x = 135 starts at 202.5): start the picture on the nearest whole one.
    const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
    const QSizeF room = QSizeF(size()) * ratio - QSizeF(scaled.size());
    const QPointF start(std::round(origin.x() + room.width() / 2),
                        std::round(origin.y() + room.height() / 2));
    painter.drawPixmap((start - origin) / ratio, scaled);
}

void FaceAnimation::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(*this, *event))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace gradix
