// SPDX-License-Identifier: MIT
#pragma once

#include "ui/pictures.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

namespace gradix {

// The eleven frames Image1(0) to Image1(10) on one rectangle, one shown at a
// time. The widget paints the current frame's picture itself: a step changes
// the index and repaints. (Showing and hiding a widget per frame would make Qt
// ask the X server for the pointer at every step while the pointer is over the
// window, waking the program twice more.)
class FaceAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int frameCount = faceFrameCount;
    static constexpr int frameWidth = faceFrameWidth, frameHeight = faceFrameHeight; // pixels
    // Which picture each frame holds.
    static constexpr const std::array<Face, frameCount>& frameFaces = faceFrames;

    explicit FaceAnimation(QWidget* parent = nullptr);

    // One step of Timer3: the next frame replaces the current one (10 wraps to 0).
    void step();

    std::int16_t frameIndex() const { return frameIndex_; }
    // The picture frame `index` holds, at its natural size.
    QPixmap framePicture(int index) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr std::size_t faceCount = 3;

    std::array<QPixmap, faceCount> pictures_; // by Face
    // The pictures made for the screen's scale (pixelArtForScale), on first use.
    std::array<QPixmap, faceCount> scaled_;
    qreal scaledRatio_ = 0;
    std::int16_t frameIndex_ = 0;
};

} // namespace gradix
