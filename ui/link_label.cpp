// SPDX-License-Identifier: MIT
#include "ui/link_label.h"

#include "ui/pictures.h"
#include "ui/released_inside.h"

#include <QMouseEvent>

namespace gradix {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    // The palette's link colour: blue on the default light palette, and one
    // that keeps its contrast on a dark theme.
    setForegroundRole(QPalette::Link);
    setCursor(handCursor());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(*this, *event))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace gradix
