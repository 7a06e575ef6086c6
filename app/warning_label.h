// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace gradix {

// Label7, the red warning line below the normal window area, shown only while
// the window grows to uncover it. A class of its own so that the accessibility
// layer can give it the alert role.
class WarningLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

} // namespace gradix
