// SPDX-License-Identifier: MIT
// The face animation, the about window it opens (by a click, and by itself on
// every 40th tick of Timer5) and the program's end with two windows.

#include "window_fixture.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

class AnimationAndAbout : public WindowTest {
public:
    // The face as the screen shows it, once the window has repainted.
    QImage shownFace() const {
        QApplication::processEvents();
        const QImage screen = window_->screen()
                                  ->grabWindow(window_->winId())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        return screen.copy(controls().Image1->geometry());
    }
    // Frame `i`'s picture on the window's surface, drawn at its natural size.
    QImage frameOnWindow(int i) const {
        QImage expected(FaceAnimation::frameWidth, FaceAnimation::frameHeight,
                        QImage::Format_RGB32);
        expected.fill(window_->palette().color(QPalette::Window));
        QPainter(&expected).drawPixmap(0, 0, controls().Image1->framePicture(i));
        return expected;
    }
    void clickFace() {
        QTest::mouseClick(controls().Image1, Qt::LeftButton, Qt::NoModifier, QPoint(9, 12));
    }
    int aboutWindowsOpen() const {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<AboutWindow*>(w) && w->isVisible())
                ++n;
        return n;
    }
};

TEST_F(AnimationAndAbout, ElevenTicksRunThroughEveryFrameOnce) {
    open();
    EXPECT_EQ(controls().Image1->frameIndex(), 0);
    EXPECT_EQ(shownFace(), frameOnWindow(0));
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
    for (int frame : expected) {
        fire(controls().Timer3);
        EXPECT_EQ(controls().Image1->frameIndex(), frame);
        // Exactly this frame's picture is on the screen.
        EXPECT_EQ(shownFace(), frameOnWindow(frame)) << frame;
    }
    EXPECT_EQ(controls().Timer3->interval(), 250);
    EXPECT_TRUE(controls().Timer3->isActive());
}

// Showing a widget while the pointer is over the window makes Qt ask the X
// server where the pointer is, which wakes the program twice more per step.
TEST_F(AnimationAndAbout, AStepShowsAndHidesNoWidget) {
    open();
    struct ShowsAndHides : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
                ++seen;
                break;
            default:
                break;
            }
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    for (int tick = 0; tick < FaceAnimation::frameCount; ++tick) {
        fire(controls().Timer3);
        QApplication::processEvents();
    }
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(counter.seen, 0);
}

TEST_F(AnimationAndAbout, FramesShowTheFacesInTheirOrder) {
    open();
    // calm 0, 8, 9, 10; grimace 1, 3, 5, 7; snarl 2, 4, 6: frames with the same
    // face hold the same picture, frames with different faces differ.
    const auto image = [this](int i) {
        return controls().Image1->framePicture(i).toImage();
    };
    for (int i = 0; i < FaceAnimation::frameCount; ++i) {
        for (int j = 0; j < FaceAnimation::frameCount; ++j) {
            const bool same = FaceAnimation::frameFaces[static_cast<std::size_t>(i)] ==
                              FaceAnimation::frameFaces[static_cast<std::size_t>(j)];
            EXPECT_EQ(image(i) == image(j), same) << i << " vs " << j;
        }
        EXPECT_EQ(image(i).size(), QSize(19, 24));
        EXPECT_TRUE(image(i).hasAlphaChannel());
    }
    EXPECT_EQ(controls().Image1->cursor().shape(), Qt::CrossCursor);
}

TEST_F(AnimationAndAbout, TheFortiethTickOpensItAndAClickDoesNotResetTheCount) {
    open();
    EXPECT_EQ(controls().Timer5->interval(), 65000);
    for (int tick = 1; tick <= 39; ++tick) {
        fire(controls().Timer5);
        if (tick == 30) {
            clickFace();
            ASSERT_NE(controls().about, nullptr);
            controls().about->close();
            QApplication::processEvents();
            ASSERT_EQ(controls().about, nullptr);
        }
    }
    EXPECT_EQ(controls().about, nullptr);
    fire(controls().Timer5);
    ASSERT_NE(controls().about, nullptr);
    EXPECT_TRUE(controls().about->isVisible());
    // Opening by itself leaves the keyboard with the user. (The offscreen
    // platform activates every window it shows; the end-to-end test checks
    // this on a real X server.)
    EXPECT_TRUE(controls().about->testAttribute(Qt::WA_ShowWithoutActivating));
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        EXPECT_TRUE(window_->isActiveWindow());
    }
    // The count starts again: 39 more ticks open nothing, the 40th opens it.
    controls().about->close();
    QApplication::processEvents();
    ASSERT_EQ(controls().about, nullptr);
    for (int tick = 1; tick <= 39; ++tick)
        fire(controls().Timer5);
    EXPECT_EQ(controls().about, nullptr);
    fire(controls().Timer5);
    EXPECT_NE(controls().about, nullptr);
}

TEST_F(AnimationAndAbout, ThereIsOneAboutWindowAtMost) {
    open();
    clickFace();
    AboutWindow* first = controls().about;
    ASSERT_NE(first, nullptr);
    clickFace();
    for (int i = 0; i < 40; ++i)
        fire(controls().Timer5);
    EXPECT_EQ(controls().about, first);
    EXPECT_EQ(aboutWindowsOpen(), 1);
}

TEST_F(AnimationAndAbout, TheAboutWindowIsASmallFixedToolWindowWithThePortrait) {
    open();
    clickFace();
    AboutWindow* about = controls().about;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("ICQ 123456789"));
    const Qt::WindowFlags flags = about->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about->parentWidget(), nullptr);
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->size(), QSize(138, 173));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_FALSE(about->windowIcon().isNull());

    PortraitBox* box = about->Picture2();
    EXPECT_EQ(box->geometry(), QRect(9, 5, 121, 160));
    EXPECT_EQ(box->frameShadow(), QFrame::Sunken);
    // 117 of the portrait's 120 columns show; its 156 rows fit exactly.
    EXPECT_EQ(box->contentsRect().size(), QSize(117, 156));
    EXPECT_EQ(box->portrait().size(), QSize(120, 156));
    EXPECT_EQ(box->toolTip(), QStringLiteral("  Привет с большого бодуна  "));

    // The portrait is drawn unscaled from the top-left of the inner area.
    const QImage drawn = box->grab().toImage();
    const QImage portrait = box->portrait().toImage();
    const QPoint inner = box->contentsRect().topLeft();
    for (const QPoint p : {QPoint(0, 0), QPoint(60, 80), QPoint(116, 155)})
        EXPECT_EQ(drawn.pixelColor(inner + p), portrait.pixelColor(p)) << p.x() << "," << p.y();
}

TEST_F(AnimationAndAbout, ClosingItAndOpeningAgainMakesANewCentredWindow) {
    open();
    clickFace();
    QPointer<AboutWindow> first = controls().about;
    first->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()); // unloaded on close
    clickFace();
    ASSERT_NE(controls().about, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(controls().about->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(controls().about->frameGeometry().center().y(), screen.center().y(), 2);
}

TEST_F(AnimationAndAbout, TheProgramEndsOnlyWhenBothWindowsAreClosed) {
    open();
    clickFace();
    ASSERT_NE(controls().about, nullptr);
    // Run the program's event loop: close the main window first, then the
    // about window; the loop must end at the second close, not the first.
    bool aboutOpenAfterMainClosed = false;
    bool timedOut = false;
    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    QTimer::singleShot(100, window_.get(), [&] {
        aboutOpenAfterMainClosed = controls().about && controls().about->isVisible();
        if (controls().about)
            controls().about->close();
    });
    QTimer::singleShot(5000, window_.get(), [&] {
        timedOut = true;
        QApplication::quit();
    });
    QApplication::exec();
    EXPECT_TRUE(aboutOpenAfterMainClosed);
    EXPECT_FALSE(timedOut);
}

} // namespace
