// SPDX-License-Identifier: MIT
#include "app/entry_field.h"

#include "app/character_code.h"
#include "convert/field_text.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QValidator>
#include <limits>

namespace gradix {

namespace {

// The number of UTF-16 units of the character at `i`: 2 for a surrogate pair
// (the core's rule leaves out format characters past the BMP too), else 1.
qsizetype unitsAt(QStringView text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The character at `i`; a lone surrogate stands for itself.
char32_t characterAt(QStringView text, qsizetype i) {
    return unitsAt(text, i) == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

// Where the first character that enters a field starts, or text.size() when
// none does.
qsizetype firstEntering(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && leftOutOfField(characterAt(text, i)))
        i += unitsAt(text, i);
    return i;
}

// Every change of a line edit's text passes its validator before it is shown,
// however it came: the one place where nothing can slip past. The validator
// takes out what never enters a field and keeps the cursor after the same
// characters. (A change it corrects is set as the field's text, so a paste
// that carried a line break cannot be undone; one without can.)
class SingleLine final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        bool clean = true;
        for (qsizetype i = 0; i < input.size() && clean; i += unitsAt(input, i))
            clean = !leftOutOfField(characterAt(input, i));
        if (clean)
            return Acceptable;
        QString kept;
        kept.reserve(input.size());
        int keptPos = 0;
        for (qsizetype i = 0; i < input.size();) {
            const qsizetype units = unitsAt(input, i);
            if (!leftOutOfField(characterAt(input, i))) {
                kept += QStringView(input).sliced(i, units);
                if (i < pos)
                    keptPos += static_cast<int>(units);
            }
            i += units;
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
    if (const qsizetype first = firstEntering(committed); first < committed.size())
        emit characterTyped(committed[first].unicode());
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
