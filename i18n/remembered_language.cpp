// SPDX-License-Identifier: MIT
#include "i18n/remembered_language.h"

#include "i18n/language_file.h"
#include "sysinfo/file_store.h"

namespace gradix {

Language rememberedLanguage(const std::string& path) {
    if (path.empty()) {
        return languageOf(0);
    }
    const FileReadResult read = readWholeFile(path);
    if (!read.status) {
        return languageOf(0);
    }
    const LanguageFileRead parsed = parseLanguageFile(read.bytes);
    // Text that is no number parses without error as flag 0, and an overflow is turned into 0
    // here, so both give Russian, as does a flag of 2.
    return languageOf(parsed.error == LanguageFileRead::Error::None ? parsed.flag : 0);
}

} // namespace gradix
