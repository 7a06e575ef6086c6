// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/language_file.h"
#include "sysinfo/file_store.h"

#include <string>

namespace gradix {

// The problems Gradix writes to standard error, in English whatever the
// interface language, as a line for whoever reads the log.

// Why a file could not be read or written: the system's own words when there
// are any ("Permission denied"), else the error's ("access denied").
std::string fileProblemText(const FileResult& result);

// The sentence for a language-file problem, naming the file: "The language file
// "…/Setuplog.log" holds no number". "" for LanguageFileProblem::Kind::None.
std::string languageFileProblemText(const LanguageFileProblem& problem);

} // namespace gradix
