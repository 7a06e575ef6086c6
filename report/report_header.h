// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/language.h"

#include <string>
#include <string_view>

namespace gradix {

// The first line of both report copies (without its CR LF), naming the contact
// e-mail address.
std::string reportHeader(Language language, std::string_view email);

} // namespace gradix
