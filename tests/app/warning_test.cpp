// SPDX-License-Identifier: MIT
// The window grows to uncover the red warning at or below absolute zero, and
// shrinks back when Timer2 ticks. The warning line is shown only while the
// window uncovers it.

#include "ui/twips.h"
#include "window_fixture.h"

#include <QTest>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

constexpr int normalHeight = pixels(normalClientHeightTwips);   // 183
constexpr int warningHeight = pixels(warningClientHeightTwips); // 230

class Warning : public WindowTest {};

TEST_F(Warning, OpensOnlyAtOrBelowAbsoluteZero) {
    struct Row {
        const char* name;
        Scale field;
        QString typed;
        bool opens;
    };
    const Row rows[] = {
        {"zero kelvin", Scale::Kelvin, QStringLiteral("0"), true},
        {"-273.15 celsius", Scale::Celsius, QStringLiteral("-273.15"), true},
        {"-459.67 fahrenheit", Scale::Fahrenheit, QStringLiteral("-459.67"), true},
        {"1E-13 kelvin rounds to absolute zero", Scale::Kelvin, QStringLiteral("1E-13"), true},
        {"below zero reaumur", Scale::Reaumur, QStringLiteral("-300"), true},
        {"0.001 kelvin", Scale::Kelvin, QStringLiteral("0.001"), false},
        {"room temperature", Scale::Celsius, QStringLiteral("20"), false},
    };
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fire(controls().Timer2);
        calculate(row.field, row.typed);
        EXPECT_EQ(window_->height(), row.opens ? warningHeight : normalHeight);
        EXPECT_EQ(controls().Label7->isVisible(), row.opens);
        EXPECT_EQ(controls().Timer2->isActive(), row.opens);
        // The calculation goes on either way.
        EXPECT_TRUE(holdsAResult(row.field));
    }
}

TEST_F(Warning, UncoversTheWholeWarningLineAndHidesItAgain) {
    open();
    const QRect line = controls().Label7->geometry();
    // Normally the client area ends three pixels into the warning's box.
    EXPECT_LT(line.top(), window_->height());
    EXPECT_GT(line.bottom(), window_->height());
    EXPECT_FALSE(controls().Label7->isVisible());

    const QPoint topLeft = window_->pos();
    const int width = window_->width();
    calculate(Scale::Kelvin, QStringLiteral("0"));
    EXPECT_LE(line.bottom(), window_->height() - 1);
    EXPECT_TRUE(controls().Label7->isVisible());
    EXPECT_EQ(controls().Label7->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(window_->pos(), topLeft);
    EXPECT_EQ(window_->width(), width);
    // The other fields were still written.
    EXPECT_EQ(text(Scale::Reaumur), QStringLiteral("-218.52"));

    EXPECT_EQ(controls().Timer2->interval(), 5000);
    fire(controls().Timer2);
    EXPECT_EQ(window_->height(), normalHeight);
    EXPECT_FALSE(controls().Label7->isVisible());
    EXPECT_FALSE(controls().Timer2->isActive());
}

// The line's top rows lie inside the normal window, under its opaque box that
// shows no text there: whether it is shown or hidden while covered, the window
// looks the same.
TEST_F(Warning, TheCoveredLineShowsNoPixelOfItsOwn) {
    open();
    controls().Timer3->stop(); // the face stays on one frame
    WarningLabel* line = controls().Label7;
    const bool wasVisible = line->isVisible();
    line->setVisible(true);
    const QImage withLine = window_->grab().toImage();
    line->setVisible(false);
    const QImage withoutLine = window_->grab().toImage();
    line->setVisible(wasVisible);
    ASSERT_EQ(withLine.height(), normalHeight * withLine.devicePixelRatio());
    EXPECT_EQ(withLine, withoutLine);
}

TEST_F(Warning, ASecondWarningRestartsTheFiveSeconds) {
    open();
    calculate(Scale::Kelvin, QStringLiteral("0"));
    QTest::qWait(400);
    const int leftAfterWait = controls().Timer2->remainingTime();
    pressEnter(controls().field(Scale::Kelvin));
    EXPECT_EQ(window_->height(), warningHeight);
    EXPECT_GT(controls().Timer2->remainingTime(), leftAfterWait);
}

TEST_F(Warning, TheRealTimerClosesIt) {
    open();
    controls().Timer2->setInterval(50); // the same timer, shortened
    calculate(Scale::Kelvin, QStringLiteral("0"));
    EXPECT_EQ(window_->height(), warningHeight);
    QTRY_COMPARE_WITH_TIMEOUT(window_->height(), normalHeight, 2000);
    EXPECT_FALSE(controls().Label7->isVisible());
    EXPECT_FALSE(controls().Timer2->isActive());
}

} // namespace
