// SPDX-License-Identifier: MIT
#include "ui/face_animation.h"

#include "ui/released_inside.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace gradix {

namespace {

// One frame. On a scaled screen a label scales its picture smoothly, which
// blurs pixel art; this one draws each picture pixel as a square of whole
// device pixels (the picture is made once per scale), centred in the frame on
// whole device pixels.
class FaceFrame : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QPixmap picture = pixmap();
        const qreal ratio = devicePixelRatioF();
        if (picture.isNull() || ratio < 1) {
            QLabel::paintEvent(event);
            return;
        }
        if (ratio != scaledRatio_ || picture.cacheKey() != scaledFrom_) {
            scaled_ = pixelArtForScale(picture, ratio);
            scaledRatio_ = ratio;
            scaledFrom_ = picture.cacheKey();
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The frame's origin may fall between device pixels (at 1.5, a frame at
        // x = 135 starts at 202.5): start the picture on the nearest whole one.
        const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
        const QSizeF room = QSizeF(size()) * ratio - QSizeF(scaled_.size());
        const QPointF start(std::round(origin.x() + room.width() / 2),
                            std::round(origin.y() + room.height() / 2));
        painter.drawPixmap((start - origin) / ratio, scaled_);
    }

private:
    QPixmap scaled_;
    qreal scaledRatio_ = 0;
    qint64 scaledFrom_ = 0;
};

} // namespace

FaceAnimation::FaceAnimation(QWidget* parent) : QWidget(parent) {
    const QPixmap pictures[] = {facePicture(Face::Calm), facePicture(Face::Grimace),
                                facePicture(Face::Snarl)};
    for (int i = 0; i < frameCount; ++i) {
        auto* label = new FaceFrame(this);
        label->setObjectName(QStringLiteral("Image1_%1").arg(i));
        label->setPixmap(pictures[static_cast<int>(frameFaces[static_cast<std::size_t>(i)])]);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(0, 0, frameWidth, frameHeight);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setVisible(i == 0);
        Image1_[static_cast<std::size_t>(i)] = label;
    }
    setFixedSize(frameWidth, frameHeight);
    setCursor(Qt::CrossCursor);
}

void FaceAnimation::step() {
    Image1_[static_cast<std::size_t>(frameIndex_)]->hide();
    frameIndex_ = static_cast<std::int16_t>(frameIndex_ + 1);
    if (frameIndex_ == frameCount)
        frameIndex_ = 0;
    Image1_[static_cast<std::size_t>(frameIndex_)]->show();
}

void FaceAnimation::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(*this, *event))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace gradix
