// SPDX-License-Identifier: MIT
#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace gradix {

// A click on a control: the left button released inside it (a press dragged
// out before the release is no click).
inline bool releasedInside(const QWidget& control, const QMouseEvent& release) {
    return release.button() == Qt::LeftButton &&
           control.rect().contains(release.position().toPoint());
}

} // namespace gradix
