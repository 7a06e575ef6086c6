// SPDX-License-Identifier: MIT
// The window as designed: fixed size, every control in its place, the fonts,
// the tab order and the captions that must wrap.

#include "gradix_version.h"
#include "ui/twips.h"
#include "window_fixture.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QWindow>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

// Checks the built window against its design without reading any file: size and flags, geometry,
// design-time texts, fonts, tab chain and line wrapping. Tests that need the window before a
// language is applied call open(false), which leaves the design-time texts in place; those that
// need focus, window-system events or the applied captions call open(). Expected positions go
// through twipsRect, so the tables keep the design's own units while the comparisons are in widget
// coordinates. A table-driven test names its row with SCOPED_TRACE, since the failing line is the
// same for each row.
class Layout : public WindowTest {};

TEST_F(Layout, FixedSizeWindowWithMinimiseAndClose) {
    open(false);
    window_->show();
    EXPECT_EQ(window_->size(), QSize(383, 183));
    // Equal limits are what fix the size: the check above would also pass for a resizable window
    // that merely starts at 383 by 183.
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window_->windowIcon().isNull());
}

// A window system that maximises the window anyway (Qt's own title bar on
// Wayland offers a maximise button whatever the flags say; the offscreen
// platform maximises on request) gets it back at its fixed size at once.
class MaximisedSeen : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast relies on the filter being installed on a widget; a plain QObject here would be
        // undefined behaviour.
        if (event->type() == QEvent::WindowStateChange &&
            (static_cast<QWidget*>(watched)->windowState() & Qt::WindowMaximized))
            seen = true;
        // The event must travel on, because the window's own reaction to it is what the test
        // measures.
        return false;
    }
    // Set once and not cleared, so a maximised state that lasts only a moment is still noticed by
    // a later poll.
    bool seen = false;
};

TEST_F(Layout, AMaximisedWindowReturnsToItsFixedSize) {
    open();
    MaximisedSeen maximised;
    window_->installEventFilter(&maximised);
    // As the title bar's button does it.
    window_->windowHandle()->setWindowStates(Qt::WindowMaximized);
    // This wait has to come first. The window starts in its normal state at 383 by 183, so the
    // next wait would succeed at once even if the request to maximise had not arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return maximised.seen; }));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return window_->windowState() == Qt::WindowNoState && window_->size() == QSize(383, 183);
    }));
    // Going back to the right size is not enough: limits loosened on the way would leave a window
    // that can be resized.
    EXPECT_EQ(window_->minimumSize(), QSize(383, 183));
    EXPECT_EQ(window_->maximumSize(), QSize(383, 183));
}

TEST_F(Layout, ControlsSitWhereDesigned) {
    open(false);
    MainWindow& w = *window_;
    const Form1Controls& c = controls();
    const std::pair<QWidget*, QRect> rows[] = {
        {c.field(Scale::Celsius), twipsRect(240, 240, 1575, 375)},
        {c.field(Scale::Fahrenheit), twipsRect(240, 720, 1575, 375)},
        {c.field(Scale::Reaumur), twipsRect(240, 1200, 1575, 375)},
        {c.field(Scale::Kelvin), twipsRect(240, 1680, 1575, 375)},
        {c.Label1[0], twipsRect(1860, 240, 135, 255)},
        {c.Label2[0], twipsRect(1965, 300, 255, 255)},
        {c.Label2[1], twipsRect(1965, 795, 255, 255)},
        {c.Label2[2], twipsRect(1965, 1260, 255, 255)},
        {c.Label2[3], twipsRect(1980, 1755, 255, 255)},
        {c.Check1, twipsRect(2325, 150, 3480, 465)},
        {c.Check2, twipsRect(2325, 690, 3345, 375)},
        {c.Check3, twipsRect(2325, 1185, 3420, 375)},
        {c.Label5, twipsRect(2235, 1680, 3450, 240)},
        {c.Label6, twipsRect(3180, 1890, 1470, 210)}, // the default address fits
        {c.Label3, twipsRect(2325, 2085, 3210, 465)},
        {c.Command1, twipsRect(225, 2250, 1590, 330)},
        {c.Image1, twipsRect(2025, 2235, 285, 360)},
        {c.Label7, twipsRect(585, 2700, 5010, 660)},
    };
    // Label4 is not in the table because its width follows its text; it is checked separately
    // below.
    for (const auto& [widget, rect] : rows) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->geometry(), rect);
    }
    // The default e-mail address is wider than its box, which grows about its
    // centre instead of cutting it.
    const QRect designed = twipsRect(3405, 2490, 1155, 255);
    // Whole pixels cannot always share a centre: when an odd width grows to an even one, the
    // middle moves by half a pixel, hence the tolerance of 1.
    EXPECT_NEAR(c.Label4->geometry().center().x(), designed.center().x(), 1);
    EXPECT_EQ(c.Label4->geometry().top(), designed.top());
    EXPECT_EQ(c.Label4->height(), designed.height());
    // The scale letters lie in front of their small "0"s, Label4 in front of Label7.
    const QObjectList& order = w.children();
    // Qt paints sibling widgets in child order, so a higher index means nearer to the front.
    EXPECT_GT(order.indexOf(c.Label2[0]), order.indexOf(c.Label1[0]));
    EXPECT_GT(order.indexOf(c.Label4), order.indexOf(c.Label7));
}

TEST_F(Layout, DesignTimeTextsUntilALanguageIsApplied) {
    open(false);
    // The full stop ending Label7 and the space ending the tool tip are absent from the Russian
    // texts applied at start-up, so these expectations also show that no language has been applied
    // yet.
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Градикс   ver. " GRADIX_VERSION));
    EXPECT_EQ(controls().Label7->text(),
              QStringLiteral("Температуры ниже ноля по Кельвину не бывает в принципе."));
    EXPECT_EQ(controls().Command1->text(), QStringLiteral("English"));
    EXPECT_EQ(controls().Label4->text(), QStringLiteral("borvin.mestrago@example.org"));
    EXPECT_EQ(controls().Label6->text(), QStringLiteral("gradix.example.org"));
    EXPECT_EQ(controls().field(Scale::Kelvin)->toolTip(),
              QStringLiteral(" Напечатайте значение и нажмите \"Enter\" "));
    EXPECT_FALSE(controls().Check1->isChecked());
    EXPECT_TRUE(controls().Check2->isChecked());
    EXPECT_TRUE(controls().Check3->isChecked());
    // Frame 0 is the one drawn, on the window's surface.
    EXPECT_EQ(controls().Image1->frameIndex(), 0);
    // The expected picture is built by hand: window colour first, then the frame, so transparent
    // pixels show the surface. Both sides use RGB32, which keeps differences in pixel format out
    // of the comparison.
    QImage expected(controls().Image1->size(), QImage::Format_RGB32);
    expected.fill(window_->palette().color(QPalette::Window));
    // The unnamed painter is destroyed at the end of this statement, so the drawing is finished
    // before the image is compared.
    QPainter(&expected).drawPixmap(0, 0, controls().Image1->framePicture(0));
    EXPECT_EQ(controls().Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(Layout, FontsAreTheMetricCompatibleOnes) {
    open(false);
    const std::pair<QWidget*, qreal> rows[] = {
        {controls().field(Scale::Celsius), 12.0},
        {controls().Label2[0], 12.0},
        {controls().Check1, 8.25},
        {controls().Label5, 8.25},
        {controls().Label7, 12.0},
    };
    for (const auto& [widget, points] : rows) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // QFontInfo describes the font that was actually matched, whereas QFont only repeats the
        // request; a missing family therefore fails here instead of passing unnoticed.
        const QFontInfo info(widget->font());
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), points);
    }
    EXPECT_TRUE(controls().Label2[0]->font().bold());
    EXPECT_TRUE(controls().Label7->font().bold());
}

TEST_F(Layout, TabVisitsTheControlsInDesignOrder) {
    open();
    const Form1Controls& c = controls();
    const QWidget* expected[] = {c.field(Scale::Celsius),
                                 c.field(Scale::Fahrenheit),
                                 c.field(Scale::Reaumur),
                                 c.Check2,
                                 c.Check3,
                                 c.Check1,
                                 c.Command1,
                                 c.field(Scale::Kelvin)};
    // Starting on the last control of the chain makes the first Tab wrap round to Celsius, so
    // eight presses cover the whole loop.
    c.field(Scale::Kelvin)->setFocus(Qt::TabFocusReason);
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// How many lines a caption takes in its box, wrapped at word boundaries.
int linesOf(const QWidget* widget, const QString& text, int width) {
    const QFontMetrics metrics(widget->font());
    // The height of 1000 is only ample room: the result is the rectangle the text needs, and the
    // line breaks depend on the width.
    const QRect used = metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, text);
    return used.height() / metrics.lineSpacing();
}

TEST_F(Layout, LongCaptionsWrapToTwoLinesAndFit) {
    open();
    MainWindow& w = *window_;
    const Form1Controls& c = controls();
    // The indicator and the gap after it take room from a check box's caption, so the text wraps
    // in less than the widget's width.
    const int indicator = w.style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                          w.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    struct Row {
        const char* name;
        const QWidget* widget;
        QString text;
        int width, lines;
    };
    const Row rows[] = {
        {"Check1", c.Check1, c.Check1->text(), c.Check1->width() - indicator, 2},
        {"Check2", c.Check2, c.Check2->text(), c.Check2->width() - indicator, 2},
        {"Check3", c.Check3, c.Check3->text(), c.Check3->width() - indicator, 2},
        {"Label3", c.Label3, c.Label3->text(), c.Label3->width(), 2},
        {"Label5", c.Label5, c.Label5->text(), c.Label5->width(), 1},
        {"Label7", c.Label7, c.Label7->text(), c.Label7->width(), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(linesOf(row.widget, row.text, row.width), row.lines);
        const QFontMetrics metrics(row.widget->font());
        // Two pixels of excess are allowed: in a box 25 high, two lines of 13 pass (26 against 27)
        // and two of 14 fail.
        EXPECT_LE(row.lines * metrics.height(), row.widget->height() + 2);
    }
    // Nothing in the contact labels is cut.
    EXPECT_LE(QFontMetrics(c.Label4->font()).horizontalAdvance(c.Label4->text()),
              c.Label4->width());
    EXPECT_LE(QFontMetrics(c.Label6->font()).horizontalAdvance(c.Label6->text()),
              c.Label6->width());
}

} // namespace
