// SPDX-License-Identifier: MIT
#include "ui/fixed_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace gradix {

namespace {

class Unmaximiser : public QObject {
public:
    explicit Unmaximiser(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show && !watching_ && window_->windowHandle()) {
            watching_ = true;
            // The request to maximise (a click on a title-bar button) is seen
            // here before the window system answers it, so the answer's size
            // is accepted when it arrives.
            connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                    [this](Qt::WindowState state) {
                        if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
                            release();
                    });
        } else if (event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates states = window_->windowState();
            if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                release();
                // Asked for once the window system's change is complete: the
                // platform compares a request with the state it last applied.
                QTimer::singleShot(0, this, [this] {
                    window_->setWindowState(window_->windowState() &
                                            ~(Qt::WindowMaximized | Qt::WindowFullScreen));
                });
            } else {
                restoreWhenBack();
            }
        } else if (event->type() == QEvent::Resize) {
            restoreWhenBack();
        }
        return false;
    }

private:
    void release() {
        if (released_)
            return;
        released_ = true;
        // The fixed size is the constraint, not the window's size: a window
        // manager may resize the window before it reports the new state
        // (xfwm4 does for full screen), and that size is not the one to keep.
        fixedSize_ = window_->minimumSize();
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    // The fixed size comes back only once the window system has given the
    // normal size back: until then it still holds the window to the maximised
    // size, which the window must keep.
    void restoreWhenBack() {
        if (!released_ || (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
            window_->size() != fixedSize_)
            return;
        released_ = false;
        window_->setFixedSize(fixedSize_);
    }

    QWidget* window_;
    bool watching_ = false;
    bool released_ = false;
    QSize fixedSize_;
};

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Framing moves the client area by the frame's left and top edges;
        // the frame's size is known from then on.
        if (watched == window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Show) &&
            window_->isVisible() && window_->frameGeometry() != window_->geometry()) {
            const QRect area = availableArea(window_);
            QRect frame = window_->frameGeometry();
            frame.moveCenter(area.center());
            // Once only: after this the window stays where the user puts it.
            deleteLater();
            window_->removeEventFilter(this);
            if (!area.isEmpty() && frame.topLeft() != window_->frameGeometry().topLeft())
                window_->move(frame.topLeft());
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void keepUnmaximised(QWidget* window) {
    new Unmaximiser(window);
}

void centreWithFrame(QWidget* window) {
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // Unframed, the client area is the whole window.
    QRect client(QPoint(), window->size());
    client.moveCenter(area.center());
    window->move(client.topLeft());
    new FrameCentring(window);
}

} // namespace gradix
