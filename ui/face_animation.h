// SPDX-License-Identifier: MIT
#pragma once

#include "ui/pictures.h"

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>

namespace gradix {

// The eleven frames Image1(0) to Image1(10) on one rectangle, one visible at a
// time. Each frame is a ready-made picture, so a step only hides one label and
// shows another.
class FaceAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int frameCount = 11;
    static constexpr int frameWidth = 19, frameHeight = 24; // pixels
    // Which picture each frame holds: calm 0, 8, 9, 10; grimace 1, 3, 5, 7; snarl 2, 4, 6.
    static constexpr std::array<Face, frameCount> frameFaces{
        Face::Calm,  Face::Grimace, Face::Snarl, Face::Grimace, Face::Snarl, Face::Grimace,
        Face::Snarl, Face::Grimace, Face::Calm,  Face::Calm,    Face::Calm};

    explicit FaceAnimation(QWidget* parent = nullptr);

    // One step of Timer3: hide the current frame, show the next (10 wraps to 0).
    void step();

    std::int16_t frameIndex() const { return frameIndex_; }
    QLabel* frame(int index) const { return Image1_[static_cast<std::size_t>(index)]; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<QLabel*, frameCount> Image1_{};
    std::int16_t frameIndex_ = 0;
};

} // namespace gradix
