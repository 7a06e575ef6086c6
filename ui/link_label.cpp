// SPDX-License-Identifier: MIT
#include "ui/link_label.h"

#include "ui/pictures.h"

#include <QMouseEvent>

namespace gradix {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    setCursor(handCursor());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace gradix
