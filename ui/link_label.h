// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace gradix {

// A label that acts as a link: text in the link colour, the hand pointer, a
// click signal.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace gradix
