// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/language.h"
#include "sysinfo/file_store.h"

#include <cstdint>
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
    enum class Error : std::uint8_t { None, Empty /* 62 */, Overflow /* 6 */ } error = Error::None;
    LangFlag flag = 0;
};
LanguageFileRead parseLanguageFile(std::string_view bytes);

// What went wrong with the language file, for the window to put into words
// (languageFileProblemText in i18n/problem_texts.h).
struct LanguageFileProblem {
    enum class Kind : std::uint8_t {
        None,
        NotRead,     // the file could not be read (`file` says why)
        NoNumber,    // the file holds nothing but blanks and line ends
        OutOfRange,  // the number does not fit the flag
        NotWritten,  // the new file could not be written (`file` says why)
        NotReadBack, // written, but another value reads back
    };
    Kind kind = Kind::None;
    std::string path;
    FileResult file = {};
    bool afterWrite = false; // found reading back a new choice just written
    bool none() const { return kind == Kind::None; }
};

// The start-up handling of the language file at `path`: read the flag; a missing
// file is written anew holding 0 and read again (once at most); any other failure
// leaves the flag at 0 and the file as it is. Never throws.
struct LanguageLoad {
    LangFlag flag = 0;
    bool created = false; // the file was missing and has been written
    LanguageFileProblem problem;
};
LanguageLoad loadLanguageFlag(const std::string& path);

// Rewrites the language file atomically, readable and writable by its owner
// (its folder, and the configuration base above it, created when missing), and
// reads it back: the written value not reading back is a problem too.
LanguageFileProblem writeLanguageFlag(const std::string& path, LangFlag flag);

// writeLanguageFlag, its problem in words ("" when there is none).
std::string storeLanguageFlag(const std::string& path, LangFlag flag);

} // namespace gradix
