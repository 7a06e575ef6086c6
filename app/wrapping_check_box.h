// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>

namespace gradix {

// A check box whose caption wraps onto further lines within its box, as the
// classic check box does (QCheckBox draws one line only). The caption stays the
// check box's own text, so the accessible name and keyboard use are unchanged;
// a click anywhere in the box toggles it.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrappingCheckBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace gradix
