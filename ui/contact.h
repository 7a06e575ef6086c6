// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace gradix {

// The contact settings, fixed when the program is built.
QString contactEmail();
QString contactSite(); // a bare host name
QString contactIcq();

// The addresses the links open.
inline QString mailAddress() {
    return QStringLiteral("mailto:") + contactEmail();
}
inline QString siteAddress() {
    return QStringLiteral("http://") + contactSite();
}

} // namespace gradix
