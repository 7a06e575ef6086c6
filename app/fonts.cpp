// SPDX-License-Identifier: MIT
#include "app/fonts.h"

namespace gradix {

void installFontSubstitutions() {
    const QString liberation = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), liberation);
    QFont::insertSubstitution(QStringLiteral("Arial"), liberation);
}

QFont qtFont(const FontSpec& spec) {
    QFont f(QString::fromLatin1(spec.family.data(), static_cast<qsizetype>(spec.family.size())));
    f.setPointSizeF(spec.points);
    f.setBold(spec.bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace gradix
