#include "ui/face_animation.h"

#include <QMouseEvent>

namespace gradix {

FaceAnimation::FaceAnimation(QWidget* parent) : QWidget(parent) {
    const QPixmap pictures[] = {facePicture(Face::Calm), facePicture(Face::Grimace),
                                facePicture(Face::Snarl)};
    for (int i = 0; i < frameCount; ++i) {
        auto* label = new QLabel(this);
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace gradix
