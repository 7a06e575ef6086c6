// SPDX-License-Identifier: MIT
#include "ui/contact.h"

namespace gradix {

QString contactEmail() {
    return QStringLiteral(GRADIX_CONTACT_EMAIL);
}
QString contactSite() {
    return QStringLiteral(GRADIX_CONTACT_SITE);
}
QString contactIcq() {
    return QStringLiteral(GRADIX_CONTACT_ICQ);
}

} // namespace gradix
