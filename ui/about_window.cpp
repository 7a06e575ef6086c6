// SPDX-License-Identifier: MIT
#include "ui/about_window.h"

#include "i18n/interface_texts.h"
#include "ui/contact.h"
#include "ui/pictures.h"
#include "ui/released_inside.h"
#include "ui/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace gradix {

// Shows the portrait in a framed box and turns a click on it into a visit to the site. The box
// emits clicked, which the window's constructor connects to openSite. The browser object comes
// from the factory at the first click and is kept for later ones. When the site can't be opened,
// the window emits navigationFailed with the address.
PortraitBox::PortraitBox(QWidget* parent) : QFrame(parent), portrait_(portraitPicture()) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(picture2BorderPixels);
}

void PortraitBox::paintEvent(QPaintEvent* event) {
    // The base class draws the frame first; the portrait then goes inside it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    // Without the clip, a portrait larger than the inner area would paint over the frame.
    painter.setClipRect(inner);
    painter.drawPixmap(inner.topLeft(), portrait_);
}

void PortraitBox::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(*this, *event))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

AboutWindow::AboutWindow(BrowserFactory browserFactory, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Picture2_(new PortraitBox(this)), browserFactory_(std::move(browserFactory)) {
    setObjectName(QStringLiteral("about"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window alone would not keep the program alive once the main window
    // is closed.
    setAttribute(Qt::WA_QuitOnClose);
    setWindowTitle(QString::fromStdString(aboutWindowCaption(contactIcq().toStdString())));
    setWindowIcon(snowflakeIcon());
    setFixedSize(pixels(aboutClientWidthTwips), pixels(aboutClientHeightTwips));

    Picture2_->setObjectName(QStringLiteral("Picture2"));
    Picture2_->setGeometry(twipsRect(picture2Place));
    Picture2_->setToolTip(QString::fromUtf8(portraitToolTip));
    connect(Picture2_, &PortraitBox::clicked, this, &AboutWindow::openSite);
}

void AboutWindow::openSite() {
    // If the factory returns null, browser_ stays null and the next click asks the factory again.
    if (!browser_)
        browser_ = browserFactory_();
    const QString address = siteAddress();
    // A missing browser and a refused address are reported by the same signal.
    if (!browser_ || !browser_->Navigate(address))
        emit navigationFailed(address);
}

} // namespace gradix
