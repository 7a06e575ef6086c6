// SPDX-License-Identifier: MIT
#include "app/wrapping_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace gradix {

// Paints the indicator and the caption as separate pieces, taking sizes from the current style on
// each paint, so a resize or style change needs no cached geometry.
WrappingCheckBox::WrappingCheckBox(QWidget* parent) : QCheckBox(parent) {}

bool WrappingCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    // The indicator, centred vertically like the classic control.
    const int indicatorWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    QStyleOptionButton indicator = option;
    // With height 25 and an indicator of 13, the top is (25 - 13) / 2 = 6.
    indicator.rect = QRect(0, (height() - indicatorHeight) / 2, indicatorWidth, indicatorHeight);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect textArea = rect().adjusted(indicatorWidth + spacing, 0, 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // Measured with the same area and flags as the drawing below, so the focus frame fits the
    // wrapped lines.
    const QRect used = painter.fontMetrics().boundingRect(textArea, flags, text());
    painter.drawItemText(textArea, flags, palette(), isEnabled(), text(), QPalette::WindowText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // One pixel wider on each side, then clipped so the frame's edges stay inside the widget.
        focus.rect = used.adjusted(-1, 0, 1, 0).intersected(rect());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace gradix
