// SPDX-License-Identifier: MIT
#include "app/form1_controls.h"

#include "app/fonts.h"
#include "ui/contact.h"
#include "ui/pictures.h"
#include "ui/twips.h"

#include <algorithm>
#include <utility>

namespace gradix {

namespace {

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

void setOpaque(QWidget* w, bool opaque) {
    w->setAutoFillBackground(opaque);
}

void setTextColour(QWidget* w, const QColor& colour) {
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
    // Creation order is stacking order: later siblings lie on top.
    for (Scale s : allScales) {
        auto* field = new EntryField(&form);
        field->setObjectName(QStringLiteral("Text%1").arg(indexOf(s) + 1));
        field->setFont(fieldFont());
        c.Text[indexOf(s)] = field;
    }
    // The degree signs: a small "0" raised before the scale letter, the letter's
    // box in front so that the opaque "0" never hides its left edge.
    for (std::size_t i = 0; i < 4; ++i) {
        auto* zero = new QLabel(QStringLiteral("0"), &form);
        zero->setObjectName(QStringLiteral("Label1_%1").arg(i));
        zero->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setOpaque(zero, true);
        c.Label1[i] = zero;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const QChar letter = QLatin1Char(scaleLetter(allScales[i]));
        auto* label = new QLabel(QString(letter), &form);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setFont(boldFieldFont());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setOpaque(label, true);
        c.Label2[i] = label;
    }

    auto checkBox = [&form](const char* name, bool checked) {
        auto* box = new WrappingCheckBox(&form);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(checkBoxFont());
        box->setChecked(checked);
        return box;
    };
    c.Check1 = checkBox("Check1", false);
    c.Check2 = checkBox("Check2", true);
    c.Check3 = checkBox("Check3", true);

    c.Label5 = new QLabel(&form);
    c.Label5->setObjectName(QStringLiteral("Label5"));
    c.Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    c.Label6 = linkLabel(form, "Label6", contactSite());

    c.Label3 = new QLabel(&form);
    c.Label3->setObjectName(QStringLiteral("Label3"));
    c.Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c.Label3->setWordWrap(true);

    c.Command1 = new QPushButton(&form);
    c.Command1->setObjectName(QStringLiteral("Command1"));
    c.Command1->setAutoDefault(false);

    c.Image1 = new FaceAnimation(&form);
    c.Image1->setObjectName(QStringLiteral("Image1"));

    c.Label7 = new WarningLabel(&form);
    c.Label7->setObjectName(QStringLiteral("Label7"));
    c.Label7->setFont(boldFieldFont());
    c.Label7->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c.Label7->setWordWrap(true);
    setTextColour(c.Label7, QColor(255, 0, 0));
    setOpaque(c.Label7, true);
    // The three pixels of the box inside the normal window show no red: the
    // text starts below the window's edge (two lines still fit when it grows).
    c.Label7->setContentsMargins(0, 3, 0, 0);
    // Shown only while the window is grown to uncover it, so that assistive
    // technology does not find it below the window's edge. Hidden, its box
    // shows the window's own surface: the window looks the same.
    c.Label7->hide();

    // Label4 after Label7: the warning's box covers the bottom of the e-mail
    // label, whose text must stay whole.
    c.Label4 = linkLabel(form, "Label4", contactEmail());
}

void fitLink(const QWidget& form, QLabel* link) {
    // The contact addresses are build settings and may be longer than the boxes
    // designed for them: such a label grows about its centre rather than cut
    // the address.
    const int needed = link->fontMetrics().horizontalAdvance(link->text()) + 2;
    if (needed <= link->width())
        return;
    QRect r = link->geometry();
    const int centre = r.center().x();
    r.setWidth(std::min(needed, form.width()));
    r.moveLeft(std::clamp(centre - r.width() / 2, 0, form.width() - r.width()));
    link->setGeometry(r);
}

void placeControls(const QWidget& form, const Form1Controls& c) {
    // Where everything sits, in twips from the top-left of the client area.
    const std::pair<QWidget*, QRect> placements[] = {
        {c.Text[0], twipsRect(240, 240, 1575, 375)},
        {c.Text[1], twipsRect(240, 720, 1575, 375)},
        {c.Text[2], twipsRect(240, 1200, 1575, 375)},
        {c.Text[3], twipsRect(240, 1680, 1575, 375)},
        {c.Label1[0], twipsRect(1860, 240, 135, 255)},
        {c.Label2[0], twipsRect(1965, 300, 255, 255)},
        {c.Label1[1], twipsRect(1860, 720, 135, 255)},
        {c.Label2[1], twipsRect(1965, 795, 255, 255)},
        {c.Label1[2], twipsRect(1860, 1200, 135, 255)},
        {c.Label2[2], twipsRect(1965, 1260, 255, 255)},
        {c.Label1[3], twipsRect(1860, 1680, 135, 255)},
        {c.Label2[3], twipsRect(1980, 1755, 255, 255)},
        {c.Check1, twipsRect(2325, 150, 3480, 465)},
        {c.Check2, twipsRect(2325, 690, 3345, 375)},
        {c.Check3, twipsRect(2325, 1185, 3420, 375)},
        {c.Label5, twipsRect(2235, 1680, 3450, 240)},
        {c.Label6, twipsRect(3180, 1890, 1470, 210)},
        {c.Label3, twipsRect(2325, 2085, 3210, 465)},
        {c.Label4, twipsRect(3405, 2490, 1155, 255)},
        {c.Command1, twipsRect(225, 2250, 1590, 330)},
        {c.Image1, twipsRect(2025, 2235, 285, 360)},
        {c.Label7, twipsRect(585, 2700, 5010, 660)},
    };
    for (const auto& [widget, rect] : placements)
        widget->setGeometry(rect);
    fitLink(form, c.Label4);
    fitLink(form, c.Label6);
}

void chainTabs(const Form1Controls& c) {
    // Tab order: Text4, Text1, Text2, Text3, Check2, Check3, Check1, Command1.
    QWidget* const chain[] = {c.Text[3], c.Text[0], c.Text[1], c.Text[2],
                              c.Check2,  c.Check3,  c.Check1,  c.Command1};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
    c.Text[3]->setFocus(Qt::OtherFocusReason);
}

void createTimers(QWidget& form, Form1Controls& c) {
    auto timer = [&form](int interval, bool running) {
        auto* t = new QTimer(&form);
        t->setInterval(interval);
        if (running)
            t->start();
        return t;
    };
    c.Timer1 = timer(1000, true);
    c.Timer2 = timer(5000, false);
    // A coarse timer may fire up to 5% early; the warning stays its full five seconds.
    c.Timer2->setTimerType(Qt::PreciseTimer);
    c.Timer3 = timer(250, true);
    c.Timer4 = timer(10, false);
    c.Timer5 = timer(65000, true);
}

} // namespace

Form1Controls makeForm1Controls(QWidget& form) {
    installFontSubstitutions();
    form.setObjectName(QStringLiteral("Form1"));
    form.setFont(dialogFont());
    form.setWindowIcon(snowflakeIcon());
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
    c.Label7->setText(caption(t.warning));
    c.Check1->setText(qt(t.check1Caption));
    c.Check2->setText(qt(t.check2Caption));
    c.Check3->setText(qt(t.check3Caption));
    c.Label3->setText(caption(t.label3Caption));
    c.Label5->setText(qt(t.label5Caption));
    c.Label4->setToolTip(qt(t.label4ToolTip));
    c.Label6->setToolTip(qt(t.label6ToolTip));
    for (EntryField* field : c.Text)
        field->setToolTip(qt(t.fieldToolTip));
}

} // namespace gradix
