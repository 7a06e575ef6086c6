// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/language.h"

#include <string>

namespace gradix {

// The language the window would come up in, read from the language file at
// `path` without ever writing it: the file's flag as the start-up tick applies
// it (English for 1). No path, no file, or a file that cannot be read or holds
// no number all mean Russian, as the window then starts with the flag at 0.
Language rememberedLanguage(const std::string& path);

} // namespace gradix
