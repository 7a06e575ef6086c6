// SPDX-License-Identifier: MIT
#pragma once

#include "app/entry_field.h"
#include "app/warning_label.h"
#include "app/wrapping_check_box.h"
#include "convert/scale.h"
#include "form/form1_layout.h"
#include "i18n/interface_texts.h"
#include "ui/about_window.h"
#include "ui/face_animation.h"
#include "ui/link_label.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

namespace gradix {

// Form1's controls by their classic names (the glossary in app/main_window.h
// says what each is). The window owns them as its children; the struct only
// points at them, so copies of it are cheap and all see the same controls.
struct Form1Controls {
    std::array<EntryField*, 4> Text{}; // Text1..Text4, by indexOf(Scale)
    std::array<QLabel*, 4> Label1{};
    std::array<QLabel*, 4> Label2{};
    WrappingCheckBox* Check1 = nullptr;
    WrappingCheckBox* Check2 = nullptr;
    WrappingCheckBox* Check3 = nullptr;
    QLabel* Label3 = nullptr;
    LinkLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    LinkLabel* Label6 = nullptr;
    WarningLabel* Label7 = nullptr;
    QPushButton* Command1 = nullptr;
    FaceAnimation* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* Timer5 = nullptr;
    // The about window while it is open: a window of its own, made when it
    // opens and gone when it closes.
    QPointer<AboutWindow> about;

    EntryField* field(Scale s) const { return Text[indexOf(s)]; }
    // The control the layout tables name.
    QWidget* widget(Form1Control control) const;
};

// Gives `form` its size, font and icon, then the controls created
// in stacking order, placed by the twips table, the links fitted to their
// addresses, the tab chain, the timers (those enabled at design time running)
// and the design-time texts. Nothing is connected: that is the window's part.
Form1Controls makeForm1Controls(QWidget& form);

// Puts one language's texts on `form` and its controls.
void applyTexts(QWidget& form, const Form1Controls& controls, const InterfaceTexts& texts);

} // namespace gradix
