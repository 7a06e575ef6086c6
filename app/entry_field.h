// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace gradix {

// One of the four entry fields. It tells the window of a key's character code
// before the key takes its effect in the field, and of every move of the focus
// into it (but not of the window merely being activated again).
//
// The field is one line of visible text: line breaks, control characters (C0,
// DEL, C1, and the Unicode line and paragraph separators) and the invisible
// Unicode format characters (bidirectional overrides, zero-width characters)
// never enter it, whichever way a text arrives (typing, paste, drag and drop,
// an input method, assistive technology, setText), so what is read and what is
// reported is one line, in the order shown.
// A key that makes no character code (Alt+letter, Ctrl+digit) types nothing.
class EntryField : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryField(QWidget* parent = nullptr);

signals:
    void characterTyped(char16_t code);
    void focusEntered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace gradix
