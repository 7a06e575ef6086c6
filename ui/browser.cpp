// SPDX-License-Identifier: MIT
#include "ui/browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace gradix {

namespace {

// Opens addresses through Qt's desktop services, behind the Browser interface.
class DesktopBrowser final : public Browser {
public:
    bool Navigate(const QString& address) override {
        // Strict mode rejects a malformed address instead of repairing it, so the desktop is never
        // asked.
        const QUrl url(address, QUrl::StrictMode);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
};

} // namespace

std::unique_ptr<Browser> makeDesktopBrowser() {
    return std::make_unique<DesktopBrowser>();
}

} // namespace gradix
