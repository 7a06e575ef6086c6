// SPDX-License-Identifier: MIT
#include "app/entry_field.h"

#include "app/character_code.h"
#include "convert/field_text.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace gradix {

namespace {

// The core's rule; none of its characters is a surrogate, so one UTF-16 unit
// at a time is enough.
bool isLineBreaking(QChar c) {
    return breaksTheLine(c.unicode());
}

// Every change of a line edit's text passes its validator before it is shown,
// however it came: the one place where nothing can slip past. The validator
// takes out what breaks the line and keeps the cursor after the same
// characters. (A change it corrects is set as the field's text, so a paste
// that carried a line break cannot be undone; one without can.)
class SingleLine final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        const auto first = std::find_if(input.cbegin(), input.cend(), isLineBreaking);
        if (first == input.cend())
            return Acceptable;
        QString kept;
        kept.reserve(input.size());
        int keptPos = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (isLineBreaking(input[i]))
                continue;
            kept += input[i];
            if (i < pos)
                ++keptPos;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }
};

} // namespace

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {
    // A field takes a text of any length (QLineEdit stops at 32767 by default).
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new SingleLine(this));
}

void EntryField::keyPressEvent(QKeyEvent* event) {
    if (const auto code = characterCode(*event)) {
        emit characterTyped(*code);
    } else if (typesText(*event)) {
        // Alt+A would type "a": a key without a character code types nothing.
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryField::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method arrives without a key press of its own;
    // its first character that enters the field counts as typed.
    const QString committed = event->commitString();
    const auto first = std::find_if_not(committed.cbegin(), committed.cend(), isLineBreaking);
    if (first != committed.cend())
        emit characterTyped(first->unicode());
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
