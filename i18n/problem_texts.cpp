// SPDX-License-Identifier: MIT
#include "i18n/problem_texts.h"

namespace gradix {

// The error kind is looked at only when the system gave no words, so a non-empty reason is
// returned whatever `error` holds, FileError::None included.
std::string fileProblemText(const FileResult& result) {
    if (!result.reason.empty()) {
        return result.reason;
    }
    switch (result.error) {
    case FileError::None:
        return "no error";
    case FileError::NotFound:
        return "the file does not exist";
    case FileError::AccessDenied:
        return "access denied";
    case FileError::PathNotFound:
        return "a folder on the way is missing";
    case FileError::DiskFull:
        return "the disk is full";
    case FileError::EmptyPath:
        return "no path was given";
    case FileError::InUse:
        return "another Gradix window is writing the file";
    // Leaves the switch for the general answer below, which also serves a value outside the
    // enumeration. Without a default label, compilers can warn when a new FileError has no case
    // here.
    case FileError::Other:
        break;
    }
    return "unknown error";
}

std::string languageFileProblemText(const LanguageFileProblem& problem) {
    using Kind = LanguageFileProblem::Kind;
    // Every sentence starts with the quoted path and a case adds the rest; for Kind::None this
    // start is simply dropped.
    std::string text = "The language file \"" + problem.path + "\"";
    switch (problem.kind) {
    case Kind::None:
        return {};
    case Kind::NotRead:
        // Only NotRead and NotWritten quote `file`. The other kinds leave it at its default, so it
        // would explain nothing.
        text += " could not be read: " + fileProblemText(problem.file);
        break;
    case Kind::NoNumber:
        text += " holds no number";
        break;
    case Kind::OutOfRange:
        text += " holds a number out of range";
        break;
    case Kind::NotWritten:
        text += " could not be written: " + fileProblemText(problem.file);
        break;
    case Kind::NotReadBack:
        text += " was written but does not read back the choice";
        break;
    }
    // writeLanguageFlag() sets this when the file it has just written cannot be read or parsed,
    // giving for example "... holds no number, after the new choice was written". It returns
    // NotReadBack without the mark, as that sentence already mentions the writing.
    if (problem.afterWrite) {
        text += ", after the new choice was written";
    }
    return text;
}

} // namespace gradix
