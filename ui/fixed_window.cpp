// SPDX-License-Identifier: MIT
#include "ui/fixed_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace gradix {

namespace {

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
        if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Show) &&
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
