// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace gradix {

// Opens an address in a new browser window (a mailto address in the mail
// program). Each window creates its own at its first link click and keeps it.
class Browser {
public:
    virtual ~Browser() = default;
    // False when the desktop could not open the address.
    virtual bool Navigate(const QString& address) = 0;
};

using BrowserFactory = std::function<std::unique_ptr<Browser>()>;

// Hands the address to the desktop's URL handler (xdg-open on Linux), never
// through a shell.
std::unique_ptr<Browser> makeDesktopBrowser();

} // namespace gradix
