// SPDX-License-Identifier: MIT
#pragma once

#include "ui/browser.h"

#include <QFrame>
#include <QWidget>
#include <memory>

namespace gradix {

// Picture2: the portrait in a sunken box, drawn unscaled from the top-left of the
// box's inner area and cut off where the box ends.
class PortraitBox : public QFrame {
    Q_OBJECT
public:
    explicit PortraitBox(QWidget* parent = nullptr);
    const QPixmap& portrait() const { return portrait_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap portrait_;
};

// The about window: the portrait alone, in a small fixed window with a close
// button only and no task-bar entry. Modeless and without owner; it deletes
// itself when closed, and keeps the program running while it is open.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(BrowserFactory browserFactory, QWidget* parent = nullptr);

    PortraitBox* Picture2() const { return Picture2_; }
    Browser* browser() const { return browser_.get(); }

signals:
    void navigationFailed(const QString& address);

private:
    void openSite();

    PortraitBox* Picture2_;
    BrowserFactory browserFactory_;
    std::unique_ptr<Browser> browser_;
};

} // namespace gradix
