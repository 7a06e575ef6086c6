// SPDX-License-Identifier: MIT
#include "app/character_code.h"

namespace gradix {

std::optional<char16_t> characterCode(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testAnyFlags(Qt::AltModifier | Qt::MetaModifier);
    if (alt && !ctrl)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enterCode;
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
    // Ctrl (without Alt, which makes AltGr characters on some layouts): a letter
    // makes its control code, anything else no character.
    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char16_t>(key - Qt::Key_A + 1);
        return std::nullopt;
    }

    if (!typesText(event))
        return std::nullopt;
    return event.text().front().unicode();
}

bool typesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    // Control characters (Delete's "\x7f" among them) are no text.
    return text.front().category() != QChar::Other_Control;
}

} // namespace gradix
