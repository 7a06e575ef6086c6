// SPDX-License-Identifier: MIT
#include "app/entry_field.h"

#include "app/character_code.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <limits>

namespace gradix {

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {
    // A field takes a text of any length (QLineEdit stops at 32767 by default).
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void EntryField::keyPressEvent(QKeyEvent* event) {
    if (const auto code = characterCode(*event))
        emit characterTyped(*code);
    QLineEdit::keyPressEvent(event);
}

void EntryField::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method arrives without a key press of its own.
    const QString committed = event->commitString();
    if (!committed.isEmpty())
        emit characterTyped(committed.front().unicode());
    QLineEdit::inputMethodEvent(event);
}

void EntryField::focusInEvent(QFocusEvent* event) {
    // Coming back to the window (from another program, a menu or the about
    // window) with the focus where it was is no move of the focus.
    const Qt::FocusReason reason = event->reason();
    const bool returning = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    QLineEdit::focusInEvent(event);
    if (!returning)
        emit focusEntered();
}

} // namespace gradix
