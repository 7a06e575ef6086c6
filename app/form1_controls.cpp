// SPDX-License-Identifier: MIT
#include "app/form1_controls.h"

#include "app/fonts.h"
#include "form/form.h"
#include "ui/contact.h"
#include "ui/pictures.h"
#include "ui/twips.h"

#include <utility>

namespace gradix {

namespace {

// Builds the main window's child controls and timers and puts texts on them. makeForm1Controls
// runs the steps in a needed order: createControls fills the pointer struct, then placeControls
// and chainTabs find the widgets through Form1Controls::widget, so the pointers must be set by
// then. applyTexts comes last and is also called on its own for a change of language; it leaves
// geometry, fonts and tab order as they were first set.
QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Captions keep the platform's CR LF line breaks in the text tables; a label
// breaks on LF alone.
QString caption(const std::string& utf8) {
    QString text = qt(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Without the fill, the parent's surface shows through behind the widget's own drawing.
void setOpaque(QWidget* w, bool opaque) {
    w->setAutoFillBackground(opaque);
}

void setTextColour(QWidget* w, const QColor& colour) {
    // Works on a copy of the current palette, so the other colour roles stay as they are.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

LinkLabel* linkLabel(QWidget& form, const char* name, const QString& text) {
    auto* link = new LinkLabel(&form);
    link->setObjectName(QString::fromLatin1(name));
    link->setText(text);
    link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return link;
}

void createControls(QWidget& form, Form1Controls& c) {
    // Creation order is stacking order (form1Controls): later siblings lie on top.
    for (Scale s : allScales) {
        auto* field = new EntryField(&form);
        // Names count from 1 while the array counts from 0: the scale with index 2 gets "Text3"
        // and is stored in Text[2].
        field->setObjectName(QStringLiteral("Text%1").arg(indexOf(s) + 1));
        c.Text[indexOf(s)] = field;
    }
    // The degree signs: a small "0" raised before the scale letter.
    for (std::size_t i = 0; i < 4; ++i) {
        auto* zero = new QLabel(QStringLiteral("0"), &form);
        zero->setObjectName(QStringLiteral("Label1_%1").arg(i));
        c.Label1[i] = zero;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const QChar letter = QLatin1Char(scaleLetter(allScales[i]));
        auto* label = new QLabel(QString(letter), &form);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        c.Label2[i] = label;
    }

    auto checkBox = [&form](const char* name) {
        auto* box = new WrappingCheckBox(&form);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    // A default-constructed FormScreen supplies the starting check marks, so they are stated in
    // one place only.
    const FormScreen designed;
    c.Check1 = checkBox("Check1");
    c.Check1->setChecked(designed.check1);
    c.Check2 = checkBox("Check2");
    c.Check2->setChecked(designed.check2);
    c.Check3 = checkBox("Check3");
    c.Check3->setChecked(designed.check3);

    c.Label5 = new QLabel(&form);
    c.Label5->setObjectName(QStringLiteral("Label5"));

    // The address is set here and not in applyTexts, because fitLink measures the link's text
    // before any language text is applied.
    c.Label6 = linkLabel(form, "Label6", contactSite());

    c.Label3 = new QLabel(&form);
    c.Label3->setObjectName(QStringLiteral("Label3"));

    c.Command1 = new QPushButton(&form);
    c.Command1->setObjectName(QStringLiteral("Command1"));
    c.Command1->setAutoDefault(false);

    c.Image1 = new FaceAnimation(&form);
    c.Image1->setObjectName(QStringLiteral("Image1"));

    c.Label7 = new WarningLabel(&form);
    c.Label7->setObjectName(QStringLiteral("Label7"));
    setTextColour(c.Label7, QColor::fromRgb(static_cast<QRgb>(warningRgb)));
    // The pixels of the box inside the normal window show no red: the text
    // starts below the window's edge (two lines still fit when it grows).
    c.Label7->setContentsMargins(0, warningTopMarginPixels, 0, 0);
    // Shown only while the window is grown to uncover it, so that assistive
    // technology does not find it below the window's edge. Hidden, its box
    // shows the window's own surface: the window looks the same.
    c.Label7->hide();

    c.Label4 = linkLabel(form, "Label4", contactEmail());
}

void fitLink(const QWidget& form, QLabel* link) {
    // The contact addresses are build settings and may be longer than the boxes
    // designed for them.
    const int needed = link->fontMetrics().horizontalAdvance(link->text()) + 2;
    QRect r = link->geometry();
    const PixelSpan fitted = fitLinkBox({r.left(), r.width()}, needed, form.width());
    // The order matters: QRect::setLeft keeps the right edge and so changes the width. With left
    // 100 and width 50, setLeft(90) gives width 60; setWidth then puts in the fitted value.
    r.setLeft(fitted.left);
    r.setWidth(fitted.width);
    link->setGeometry(r);
}

// Each control's place, font and alignment from the layout table.
void placeControls(const QWidget& form, const Form1Controls& c) {
    for (const Form1ControlLayout& layout : form1Controls) {
        // The result is used without a null check, so each control named in the table must be one
        // that widget() knows and createControls has made.
        QWidget* widget = c.widget(layout.control);
        widget->setGeometry(twipsRect(layout.place));
        // A control in the dialog font gets none of its own and inherits the form's, which
        // makeForm1Controls sets beforehand.
        if (layout.font != dialogFont)
            widget->setFont(qtFont(layout.font));
        setOpaque(widget, layout.opaque);
        // The cast also matches classes derived from QLabel, such as LinkLabel, so the table
        // replaces the alignment linkLabel() gave. It yields null for fields, check boxes and the
        // button, which skip this step.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const Qt::Alignment horizontal =
                layout.align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
            label->setAlignment(horizontal | Qt::AlignTop);
            label->setWordWrap(layout.wordWrap);
        }
    }
    // Fitting comes after the loop because it measures with the link's final font and starts from
    // the box the table gave it.
    fitLink(form, c.Label4);
    fitLink(form, c.Label6);
}

void chainTabs(const Form1Controls& c) {
    // Links neighbours in pairs, so n controls take n - 1 calls. Writing i + 1 < size avoids the
    // unsigned wrap that size - 1 would have for an empty chain.
    for (std::size_t i = 0; i + 1 < form1TabChain.size(); ++i)
        QWidget::setTabOrder(c.widget(form1TabChain[i]), c.widget(form1TabChain[i + 1]));
    // The window is not shown yet, so this only chooses which control receives the focus once the
    // window becomes active.
    c.widget(form1TabChain.front())->setFocus(Qt::OtherFocusReason);
}

void createTimers(QWidget& form, Form1Controls& c) {
    // The form owns each timer. One that is not started here still has its interval, so a later
    // start() without an argument uses it. A timer started here fires only once events are
    // processed, which leaves the caller time to connect its signal.
    auto timer = [&form](const TimerSetting& setting) {
        auto* t = new QTimer(&form);
        t->setInterval(setting.intervalMs);
        if (setting.precise)
            t->setTimerType(Qt::PreciseTimer);
        if (setting.runningAtStart)
            t->start();
        return t;
    };
    c.Timer1 = timer(timer1Setting);
    c.Timer2 = timer(timer2Setting);
    c.Timer3 = timer(timer3Setting);
    c.Timer4 = timer(timer4Setting);
    c.Timer5 = timer(timer5Setting);
}

} // namespace

// Relies on the enumerators' order: the four Text values come first, then Label1 and Label2, each
// group consecutive. The tests run upwards, so each needs only an upper bound, and subtracting the
// group's first index gives the array position: Text3 minus Text1 is 2, hence Text[2].
QWidget* Form1Controls::widget(Form1Control control) const {
    using C = Form1Control;
    const std::size_t i = indexOf(control);
    if (control <= C::Text4)
        return Text[i - indexOf(C::Text1)];
    if (control <= C::Label1_3)
        return Label1[i - indexOf(C::Label1_0)];
    if (control <= C::Label2_3)
        return Label2[i - indexOf(C::Label2_0)];
    switch (control) {
    case C::Check1:
        return Check1;
    case C::Check2:
        return Check2;
    case C::Check3:
        return Check3;
    case C::Label5:
        return Label5;
    case C::Label6:
        return Label6;
    case C::Label3:
        return Label3;
    case C::Command1:
        return Command1;
    case C::Image1:
        return Image1;
    case C::Label7:
        return Label7;
    case C::Label4:
        return Label4;
    default:
        return nullptr;
    }
}

Form1Controls makeForm1Controls(QWidget& form) {
    // Comes before any font is used, so that fitLink measures text with the substituted family.
    installFontSubstitutions();
    form.setObjectName(QStringLiteral("Form1"));
    form.setFont(qtFont(dialogFont));
    form.setWindowIcon(snowflakeIcon());
    // The fixed size uses the normal height; showing the warning later means setting a larger
    // fixed height, not letting the layout grow.
    form.setFixedSize(pixels(clientWidthTwips), pixels(normalClientHeightTwips));

    Form1Controls c;
    createControls(form, c);
    placeControls(form, c);
    chainTabs(c);
    createTimers(form, c);
    applyTexts(form, c, designTimeTexts());
    return c;
}

void applyTexts(QWidget& form, const Form1Controls& c, const InterfaceTexts& t) {
    c.Command1->setText(qt(t.command1Caption));
    form.setWindowTitle(qt(t.windowTitle));
    // The warning and Label3 go through caption() because their texts may hold CR LF breaks; the
    // others are passed on unchanged.
    c.Label7->setText(caption(t.warning));
    c.Check1->setText(qt(t.check1Caption));
    c.Check2->setText(qt(t.check2Caption));
    c.Check3->setText(qt(t.check3Caption));
    c.Label3->setText(caption(t.label3Caption));
    c.Label5->setText(qt(t.label5Caption));
    c.Label4->setToolTip(qt(t.label4ToolTip));
    c.Label6->setToolTip(qt(t.label6ToolTip));
    // The four fields share one tip, and their contents are not touched here.
    for (EntryField* field : c.Text)
        field->setToolTip(qt(t.fieldToolTip));
}

} // namespace gradix
