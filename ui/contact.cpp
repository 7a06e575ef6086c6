// SPDX-License-Identifier: MIT
#include "ui/contact.h"

#include "contact_settings.h" // generated in the build tree

namespace gradix {

// The settings are checked to be ASCII when the build is configured.
QString contactEmail() {
    return QString::fromLatin1(contact_settings::email);
}
QString contactSite() {
    return QString::fromLatin1(contact_settings::site);
}
QString contactIcq() {
    return QString::fromLatin1(contact_settings::icq);
}

} // namespace gradix
