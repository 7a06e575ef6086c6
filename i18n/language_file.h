// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/language.h"

#include <string>
#include <string_view>

namespace gradix {

// The file's bytes for a flag, as the print statement writes one integer: a blank
// (or '-') in the sign's place, the digits, one blank, CR LF. " 0 \r\n", " 1 \r\n".
std::string languageFileBytes(LangFlag flag);

// Reading one number from the file as list input into a 16-bit integer: leading
// blanks skipped; the number ends at a blank, a comma, a line end or the end of
// the file; text that is no number reads as 0.
struct LanguageFileRead {
    enum class Error { None, Empty /* 62 */, Overflow /* 6 */ } error = Error::None;
    LangFlag flag = 0;
};
LanguageFileRead parseLanguageFile(std::string_view bytes);

// The start-up handling of the language file at `path`: read the flag; a missing
// file is written anew holding 0 and read again (once at most); any other failure
// leaves the flag at 0 and the file as it is. Never throws.
struct LanguageLoad {
    LangFlag flag = 0;
    bool created = false; // the file was missing and has been written
    std::string problem;  // "" or what went wrong, for standard error
};
LanguageLoad loadLanguageFlag(const std::string& path);

// Rewrites the language file atomically, readable and writable by its owner
// (its folder, and the configuration base above it, created when missing), and
// reads it back. Returns "" or what went wrong, the written value not reading
// back included.
std::string storeLanguageFlag(const std::string& path, LangFlag flag);

} // namespace gradix
