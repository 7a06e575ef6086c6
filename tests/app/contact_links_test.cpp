// SPDX-License-Identifier: MIT
// The contact links: which address each opens, through which window's browser
// object, and what the user sees when the desktop cannot open it.

#include "window_fixture.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

// The clicks and the about window are real, but what the browser objects are asked to open is
// recorded in navigations_, together with the object asked, and browsersMade_ counts how many were
// created.
class ContactLinks : public WindowTest {
public:
    void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
};

// Both addresses are spelled out here instead of being taken from the program, so a change there
// does not pass unnoticed.
const QString mail = QStringLiteral("mailto:borvin.mestrago@example.org");
const QString site = QStringLiteral("http://gradix.example.org");

// A browser object belongs to a window and not to a link: Label4 and Label6 share the main
// window's, while the about window makes a second one. It is created at the first click and kept,
// which is why five navigations leave the count at 2.
TEST_F(ContactLinks, EachWindowCreatesItsBrowserOnceAndReusesIt) {
    open();
    // Opening the window alone creates nothing.
    EXPECT_EQ(browsersMade_, 0);
    click(controls().Label4);
    click(controls().Label4);
    click(controls().Label6);
    // Fatal on purpose, because the lines below index into the list.
    ASSERT_EQ(navigations_.size(), 3u);
    const Browser* mainBrowser = navigations_[0].browser;
    ASSERT_NE(mainBrowser, nullptr);
    EXPECT_EQ(browsersMade_, 1);
    EXPECT_EQ(navigations_[0].address, mail);
    EXPECT_EQ(navigations_[1].address, mail);
    EXPECT_EQ(navigations_[2].address, site);
    for (const auto& n : navigations_)
        EXPECT_EQ(n.browser, mainBrowser);

    // The point is the middle of the 19 × 24 face picture.
    QTest::mouseClick(controls().Image1, Qt::LeftButton, Qt::NoModifier, QPoint(9, 12));
    ASSERT_NE(controls().about, nullptr);
    click(controls().about->Picture2());
    click(controls().about->Picture2());
    ASSERT_EQ(navigations_.size(), 5u);
    EXPECT_EQ(browsersMade_, 2);
    EXPECT_EQ(navigations_[3].address, site);
    EXPECT_EQ(navigations_[3].browser, controls().about->browser());
    EXPECT_EQ(navigations_[4].browser, controls().about->browser());
    // Comparing the pointers proves what the count alone cannot: the about window's clicks did not
    // go through the main window's object.
    EXPECT_NE(controls().about->browser(), mainBrowser);
}

// The same rule in the opposite order. The about window neither borrows a browser from the main
// window nor causes it to create one.
TEST_F(ContactLinks, ThePortraitFirstLeavesTheMainWindowWithoutABrowser) {
    open();
    QTest::mouseClick(controls().Image1, Qt::LeftButton, Qt::NoModifier, QPoint(9, 12));
    click(controls().about->Picture2());
    EXPECT_EQ(browsersMade_, 1);
    ASSERT_EQ(navigations_.size(), 1u);
    EXPECT_EQ(navigations_[0].browser, controls().about->browser());
}

TEST_F(ContactLinks, OtherLabelsOpenNothing) {
    open();
    // The casts give the list one element type, which the range-for needs to deduce it from
    // controls of different classes.
    for (QWidget* w :
         {static_cast<QWidget*>(controls().Label3), static_cast<QWidget*>(controls().Label5),
          static_cast<QWidget*>(controls().Label7), static_cast<QWidget*>(controls().Label2[0])})
        click(w);
    EXPECT_TRUE(navigations_.empty());
    EXPECT_EQ(controls().about, nullptr);
}

// Whether any pixel of the widget as drawn is within a small distance of `colour`.
bool drawsIn(QWidget* w, const QColor& colour) {
    // grab() renders the widget itself, so the answer does not depend on other windows covering
    // it.
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences, since smoothed text may
            // hold few pixels of the pure colour. For blue, (10, 10, 240) gives 10 + 10 + 15 = 35
            // and counts. The dark theme's link colour is 138 + 180 + 7 = 325 away, so the two
            // cannot be confused.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                40)
                return true;
        }
    return false;
}

// The links are drawn in the palette's link colour: blue on the default light
// palette, and a dark theme's own link colour, which keeps its contrast there.
TEST_F(ContactLinks, LinksAreDrawnInThePalettesLinkColour) {
    open();
    const QColor blue(0, 0, 255);
    for (LinkLabel* link : {controls().Label4, controls().Label6}) {
        // Checks the colour the label would use, while the next line checks that it is really
        // painted.
        EXPECT_EQ(link->palette().color(link->foregroundRole()), blue);
        EXPECT_TRUE(drawsIn(link, blue)) << link->objectName().toStdString();
    }
    // A dark theme's palette, given to the window as a theme gives it.
    QPalette dark = window_->palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    // Qt passes the new palette on to the child widgets, except for roles they have set
    // themselves. A label with a fixed blue would keep it and fail below.
    window_->setPalette(dark);
    for (LinkLabel* link : {controls().Label4, controls().Label6}) {
        SCOPED_TRACE(link->objectName().toStdString());
        EXPECT_TRUE(drawsIn(link, QColor(0x8a, 0xb4, 0xf8)));
        EXPECT_FALSE(drawsIn(link, blue));
    }
}

TEST_F(ContactLinks, LinksLookLikeLinks) {
    open();
    for (LinkLabel* link : {controls().Label4, controls().Label6}) {
        // The shape says that the pointer is made from an image and is not one of Qt's standard
        // shapes; the hot spot is the pixel of that image which does the clicking.
        EXPECT_EQ(link->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(link->cursor().hotSpot(), QPoint(12, 1));
        EXPECT_FALSE(link->toolTip().isEmpty());
    }
}

// The message has to name the address, so that the user can still open it by other means. A
// failure from the about window is reported through the same channel, which makes two messages in
// all.
TEST_F(ContactLinks, AnAddressTheDesktopCannotOpenIsReported) {
    open();
    // Set before the first click, so the browser objects of both windows meet the failure.
    browserFails_ = true;
    click(controls().Label6);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().contains(site)) << messages_.front().toStdString();
    QTest::mouseClick(controls().Image1, Qt::LeftButton, Qt::NoModifier, QPoint(9, 12));
    click(controls().about->Picture2());
    EXPECT_EQ(messages_.size(), 2);
}

} // namespace
