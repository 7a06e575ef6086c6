// SPDX-License-Identifier: MIT
#include "app/fonts.h"

namespace gradix {

// Registers Liberation Sans in Qt's application-wide substitution table and builds QFonts from
// layout entries; a font keeps the family name it asked for, and the substitute serves where that
// family is missing.
void installFontSubstitutions() {
    const QString liberation = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), liberation);
    QFont::insertSubstitution(QStringLiteral("Arial"), liberation);
}

QFont qtFont(const FormFont& font) {
    QFont f(QString::fromLatin1(font.family.data(), static_cast<qsizetype>(font.family.size())));
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace gradix
