// SPDX-License-Identifier: MIT
#include "app/fonts.h"

namespace gradix {

void installFontSubstitutions() {
    const QString liberation = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), liberation);
    QFont::insertSubstitution(QStringLiteral("Arial"), liberation);
}

namespace {
QFont font(const char* family, qreal points, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}
} // namespace

QFont dialogFont() {
    return font("MS Sans Serif", 8.25);
}
QFont fieldFont() {
    return font("MS Sans Serif", 12);
}
QFont boldFieldFont() {
    return font("MS Sans Serif", 12, true);
}
QFont checkBoxFont() {
    return font("Arial", 8.25);
}

} // namespace gradix
