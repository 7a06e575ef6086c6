// SPDX-License-Identifier: MIT
#include "app/character_code.h"

namespace gradix {

std::optional<char16_t> characterCode(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return char16_t{13};
    case Qt::Key_Backspace:
        return char16_t{8};
    case Qt::Key_Escape:
        return char16_t{27};
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    // Ctrl (without Alt, which makes AltGr characters on some layouts) + letter.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
        return static_cast<char16_t>(key - Qt::Key_A + 1);

    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Control || c.unicode() == 0x7f)
        return std::nullopt;
    return c.unicode();
}

} // namespace gradix
