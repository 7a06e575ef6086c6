// SPDX-License-Identifier: MIT
#include "i18n/problem_texts.h"

#include <gtest/gtest.h>
#include <string>

namespace gradix {
namespace {

using Kind = LanguageFileProblem::Kind;

TEST(ProblemTexts, FileErrorsInWords) {
    struct Row {
        const char* name;
        FileResult result;
        const char* expected;
    };
    // Words from the system are used as they are. When they are empty, the error code picks the
    // text, as in the remaining rows.
    const Row rows[] = {
        {"the system's words win",
         {FileError::AccessDenied, "Permission denied"},
         "Permission denied"},
        {"none", {FileError::None, ""}, "no error"},
        {"not found", {FileError::NotFound, ""}, "the file does not exist"},
        {"access denied", {FileError::AccessDenied, ""}, "access denied"},
        {"path not found", {FileError::PathNotFound, ""}, "a folder on the way is missing"},
        {"disk full", {FileError::DiskFull, ""}, "the disk is full"},
        {"empty path", {FileError::EmptyPath, ""}, "no path was given"},
        {"other", {FileError::Other, ""}, "unknown error"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(fileProblemText(row.result), row.expected) << row.name;
    }
}

TEST(ProblemTexts, LanguageFileSentences) {
    const std::string file = "/home/u/.config/gradix/Setuplog.log";
    // One result carries the system's words and the other only a code, so both ways of wording a
    // reason are tried inside whole sentences.
    const FileResult denied{FileError::AccessDenied, "Permission denied"};
    const FileResult full{FileError::DiskFull, ""};
    struct Row {
        const char* name;
        LanguageFileProblem problem;
        std::string expected;
    };
    // The path is always quoted, and a reason follows a colon only for the kinds NotRead and
    // NotWritten. The last value of a problem tells whether a new choice had been written before;
    // if so, a closing clause is added after any reason. Kind::None gives an empty text although a
    // file is named.
    const Row rows[] = {
        {"none", {Kind::None, file, {}, false}, ""},
        {"not read",
         {Kind::NotRead, file, denied, false},
         "The language file \"" + file + "\" could not be read: Permission denied"},
        {"no number",
         {Kind::NoNumber, file, {}, false},
         "The language file \"" + file + "\" holds no number"},
        {"out of range",
         {Kind::OutOfRange, file, {}, false},
         "The language file \"" + file + "\" holds a number out of range"},
        {"not written",
         {Kind::NotWritten, file, full, false},
         "The language file \"" + file + "\" could not be written: the disk is full"},
        {"not read back",
         {Kind::NotReadBack, file, {}, false},
         "The language file \"" + file + "\" was written but does not read back the choice"},
        {"no number after a write",
         {Kind::NoNumber, file, {}, true},
         "The language file \"" + file + "\" holds no number, after the new choice was written"},
        {"not read after a write",
         {Kind::NotRead, file, denied, true},
         "The language file \"" + file +
             "\" could not be read: Permission denied, after the new choice was written"},
    };
    for (const Row& row : rows) {
        // The whole sentence is compared, so punctuation and the order of reason and closing
        // clause are fixed too.
        EXPECT_EQ(languageFileProblemText(row.problem), row.expected) << row.name;
    }
}

} // namespace
} // namespace gradix
