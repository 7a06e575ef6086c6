// SPDX-License-Identifier: MIT
#include "i18n/remembered_language.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace gradix {
namespace {

namespace fs = std::filesystem;

struct FileCase {
    const char* name;
    // An empty string is a file without bytes, which differs from having no file at all.
    std::optional<std::string> bytes; // nullopt: no file
    Language language;
};

// Only the number 1 means English. Other numbers, unreadable content and a missing file all lead
// to Russian.
const FileCase fileCases[] = {
    {"EnglishAsTheWindowWritesIt", " 1 \r\n", Language::English},
    {"BareOne", "1", Language::English},
    {"RussianAsTheWindowWritesIt", " 0 \r\n", Language::Russian},
    {"OtherNumberIsRussian", "5", Language::Russian},
    {"LettersAreRussian", "abc", Language::Russian},
    {"EmptyFileIsRussian", "", Language::Russian},
    {"NumberOutOfRangeIsRussian", "70000", Language::Russian},
    {"NoFileIsRussian", std::nullopt, Language::Russian},
};

// Read only: the file is never created, and one that is there keeps its bytes.
TEST(RememberedLanguage, IsTheWindowsChoiceAndTheFileIsOnlyRead) {
    std::random_device random;
    const fs::path root =
        fs::temp_directory_path() /
        ("gradix-remembered-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(root);
    const fs::path file = root / "Setuplog.log";
    const std::u8string utf8 = file.u8string();
    const std::string path(utf8.begin(), utf8.end());
    for (const FileCase& c : fileCases) {
        SCOPED_TRACE(c.name);
        // Removing the previous case's file lets the case without bytes start with none. On the
        // first pass there is nothing to remove, which is not an error.
        fs::remove(file);
        if (c.bytes) {
            // The unnamed stream closes at the end of this statement, so the bytes are in the file
            // before it is read.
            std::ofstream(file, std::ios::binary) << *c.bytes;
        }
        EXPECT_EQ(rememberedLanguage(path), c.language);
        // A file must exist afterwards just when the case made one, so creating a missing file
        // fails here.
        EXPECT_EQ(fs::exists(file), c.bytes.has_value());
        if (c.bytes) {
            std::ifstream in(file, std::ios::binary);
            const std::string after{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            EXPECT_EQ(after, *c.bytes);
        }
    }
    // A folder where the file should be, and no path at all (no home folder).
    fs::remove(file);
    // The name has to be free before a folder can take it, hence the removal above.
    fs::create_directory(file);
    EXPECT_EQ(rememberedLanguage(path), Language::Russian);
    EXPECT_EQ(rememberedLanguage(""), Language::Russian);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace
} // namespace gradix
