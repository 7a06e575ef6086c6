// SPDX-License-Identifier: MIT
#include "i18n/language_file.h"
#include "i18n/problem_texts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace gradix {
namespace {

namespace fs = std::filesystem;
using Error = LanguageFileRead::Error;

TEST(LanguageFileBytes, PrintsOneIntegerWithSignPlaceAndLineEnd) {
    // The bytes are a blank in the sign's place, the digit 0, a closing blank, then CR and LF.
    EXPECT_EQ(languageFileBytes(0), std::string("\x20\x30\x20\x0D\x0A"));
    EXPECT_EQ(languageFileBytes(1), std::string("\x20\x31\x20\x0D\x0A"));
    // A minus takes the place of the leading blank, so -5 gets no blank in front.
    EXPECT_EQ(languageFileBytes(-5), "-5 \r\n");
    // This and the next line are the two ends of the signed 16-bit range, the same limits the
    // parser accepts below.
    EXPECT_EQ(languageFileBytes(32767), " 32767 \r\n");
    EXPECT_EQ(languageFileBytes(-32768), "-32768 \r\n");
}

struct ParseCase {
    const char* name;
    // This is only a view, so whatever it points to must live as long as the case. That is why
    // hugeDigits is a named string declared before the table.
    std::string_view bytes;
    Error error;
    LangFlag flag;
};

TEST(ParseLanguageFile, Contents) {
    // The digits alone make 1e400, and the exponent brings that down to 1e350, still beyond the
    // largest double of about 1.8e308. A negative exponent must therefore not be taken as a sign
    // of a tiny number.
    const std::string hugeDigits = "1" + std::string(400, '0') + "e-50"; // 1e350
    // Blanks, tabs and line ends before the number are skipped, and reading stops at the first
    // character that cannot continue it, so "1 2" gives 1 and "abc" gives 0 without an error.
    // Fractions round half to even before the range is checked: -32768.5 becomes -32768 and
    // passes, while 32767.5 becomes 32768 and overflows.
    const ParseCase cases[] = {
        {"written zero", " 0 \r\n", Error::None, 0},
        {"written one", " 1 \r\n", Error::None, 1},
        {"bare one without line end", "1", Error::None, 1},
        {"blanks before, comma after", "  1,2", Error::None, 1},
        {"tab before", "\t1\r\n", Error::None, 1},
        {"blank ends the number", "1 2", Error::None, 1},
        {"line ends before the number", "\r\n1", Error::None, 1},
        {"letters read as zero", "abc", Error::None, 0},
        {"digits then letters", "12abc", Error::None, 12},
        {"lone minus", "-", Error::None, 0},
        {"other value", "5", Error::None, 5},
        {"negative value", "-1", Error::None, -1},
        {"plus sign", "+3", Error::None, 3},
        {"smallest", "-32768", Error::None, -32768},
        {"largest", "32767", Error::None, 32767},
        {"fraction half rounds to even up", "1.5", Error::None, 2},
        {"fraction half rounds to even down", "2.5", Error::None, 2},
        {"fraction below half", "1.4", Error::None, 1},
        {"half below smallest rounds into range", "-32768.5", Error::None, -32768},
        {"exponent", "1e3", Error::None, 1000},
        {"tiny exponent", "1e-999", Error::None, 0},
        {"empty file", "", Error::Empty, 0},
        {"only a line end", "\r\n", Error::Empty, 0},
        {"only blanks and line ends", "  \t\r\n \n", Error::Empty, 0},
        {"far above range", "70000", Error::Overflow, 0},
        {"one above range", "32768", Error::Overflow, 0},
        {"one below range", "-32769", Error::Overflow, 0},
        {"half above largest", "32767.5", Error::Overflow, 0},
        {"huge exponent", "1e400", Error::Overflow, 0},
        {"huge by its digits despite a negative exponent", hugeDigits, Error::Overflow, 0},
        {"many digits", "123456789012345678901234567890", Error::Overflow, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageFileRead read = parseLanguageFile(c.bytes);
        EXPECT_EQ(read.error, c.error);
        // The flag is checked for failed reads as well: it must be 0 there, not a partly read or
        // cut-off number.
        EXPECT_EQ(read.flag, c.flag);
    }
}

// A fresh folder of its own for each test, removed afterwards.
class LanguageFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        // Random numbers in the name keep test processes running at the same time out of each
        // other's folders.
        std::random_device random;
        root_ = fs::temp_directory_path() /
                ("gradix-i18n-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(root_, ignored);
    }

    std::string path(const fs::path& relative) const {
        // In C++20 u8string holds char8_t, which does not convert to std::string, so the bytes are
        // copied one by one.
        const std::u8string utf8 = (root_ / relative).u8string();
        return std::string(utf8.begin(), utf8.end());
    }
    // The paths are UTF-8 texts; a std::string path would be read in the ANSI
    // code page on Windows, and the temporary folder may hold the user's name.
    static fs::path native(const std::string& utf8) {
        return fs::path(std::u8string(utf8.begin(), utf8.end()));
    }

    static void put(const std::string& file, std::string_view bytes) {
        // Binary mode keeps CR LF as given; text mode on Windows would write another CR before the
        // LF. The stream closes when the function returns, so the bytes are in the file before a
        // test loads it.
        std::ofstream out(native(file), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string bytesOf(const std::string& file) {
        std::ifstream in(native(file), std::ios::binary);
        // A file that cannot be opened also gives an empty string, so an empty result does not
        // prove that the file exists.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
};

// A missing file is the normal first start: it is created with flag 0 and counts as no problem.
TEST_F(LanguageFileOnDisk, MissingFileIsCreatedHoldingZero) {
    const std::string file = path("Setuplog.log");
    const LanguageLoad load = loadLanguageFlag(file);
    EXPECT_EQ(load.flag, 0);
    EXPECT_TRUE(load.created);
    EXPECT_TRUE(load.problem.none()) << languageFileProblemText(load.problem);
    EXPECT_EQ(bytesOf(file), " 0 \r\n");
}

TEST_F(LanguageFileOnDisk, MissingFolderChainIsCreated) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so nothing below runs on Windows.
    GTEST_SKIP() << "the Windows file sits at the root of C:; a missing folder reads as path "
                    "not found there, not as a missing file";
#endif
    // Two folders, config and gradix, are missing here, so creating just the last one would not be
    // enough.
    const std::string file = path("config/gradix/Setuplog.log");
    const LanguageLoad load = loadLanguageFlag(file);
    EXPECT_EQ(load.flag, 0);
    EXPECT_TRUE(load.created);
    EXPECT_TRUE(load.problem.none()) << languageFileProblemText(load.problem);
    EXPECT_EQ(bytesOf(file), " 0 \r\n");
}

TEST_F(LanguageFileOnDisk, ExistingFileIsReadAndLeftAsItIs) {
    const std::string file = path("Setuplog.log");
    // These bytes lack the line end that a store would write, so a needless rewrite with the same
    // value would still be noticed.
    put(file, " 1 ");
    const LanguageLoad load = loadLanguageFlag(file);
    EXPECT_EQ(load.flag, 1);
    EXPECT_FALSE(load.created);
    EXPECT_TRUE(load.problem.none()) << languageFileProblemText(load.problem);
    EXPECT_EQ(bytesOf(file), " 1 ");
}

// A file that exists but gives no usable number is not repaired: the flag falls back to 0, the
// problem names the file, and the bytes stay.
TEST_F(LanguageFileOnDisk, UnreadableContentGivesZeroAndLeavesTheFile) {
    using Kind = LanguageFileProblem::Kind;
    struct Case {
        const char* name;
        std::string_view bytes;
        Kind kind;
    };
    for (const Case& c :
         {Case{"empty", "", Kind::NoNumber}, Case{"out of range", "70000\r\n", Kind::OutOfRange}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a file of its own, so nothing is left over from the case before.
        const std::string file = path(std::string(c.name) + ".log");
        put(file, c.bytes);
        const LanguageLoad load = loadLanguageFlag(file);
        EXPECT_EQ(load.flag, 0);
        EXPECT_FALSE(load.created);
        EXPECT_EQ(load.problem.kind, c.kind);
        const std::string text = languageFileProblemText(load.problem);
        EXPECT_NE(text.find(file), std::string::npos) << text;
        EXPECT_EQ(bytesOf(file), c.bytes);
    }
}

TEST_F(LanguageFileOnDisk, FileOver64KiBIsNotReadAndLeftAlone) {
    const std::string file = path("Setuplog.log");
    // Three bytes plus 65536 blanks make 65539, three over the limit. A valid 1 stands in front,
    // so a flag of 0 shows that the content was not used.
    const std::string bytes = " 1 " + std::string(std::size_t{64} * 1024, ' ');
    put(file, bytes);
    const LanguageLoad load = loadLanguageFlag(file);
    EXPECT_EQ(load.flag, 0);
    EXPECT_FALSE(load.created);
    const std::string text = languageFileProblemText(load.problem);
    EXPECT_NE(text.find(file), std::string::npos) << text;
    EXPECT_EQ(bytesOf(file), bytes);
}

TEST_F(LanguageFileOnDisk, FolderInTheFilesPlaceIsReportedAndLeftAlone) {
    const std::string file = path("Setuplog.log");
    fs::create_directory(native(file));
    // The file inside would reveal a folder that was emptied or replaced.
    put(path("Setuplog.log/inside"), "x");
    const LanguageLoad load = loadLanguageFlag(file);
    EXPECT_EQ(load.flag, 0);
    EXPECT_FALSE(load.created);
    const std::string text = languageFileProblemText(load.problem);
    EXPECT_NE(text.find(file), std::string::npos) << text;
    EXPECT_TRUE(fs::is_directory(native(file)));
    EXPECT_EQ(bytesOf(path("Setuplog.log/inside")), "x");
}

TEST_F(LanguageFileOnDisk, FileThatCannotBeCreatedIsReported) {
    // A plain file stands where a folder is needed, so the creation fails whatever rights the user
    // has.
    put(path("plain"), "not a folder");
    const std::string file = path("plain/gradix/Setuplog.log");
    const LanguageLoad load = loadLanguageFlag(file);
    EXPECT_EQ(load.flag, 0);
    EXPECT_FALSE(load.created);
    const std::string text = languageFileProblemText(load.problem);
    EXPECT_NE(text.find(file), std::string::npos) << text;
    EXPECT_EQ(bytesOf(path("plain")), "not a folder");
}

// Each round stores, checks the bytes and toggles, so both the value in memory and the file are
// followed through two changes.
TEST_F(LanguageFileOnDisk, TogglesRewriteTheFileEachTime) {
    struct Case {
        const char* name;
        LangFlag start;
        LangFlag afterFirst;
        LangFlag afterSecond;
    };
    // Only 0 toggles to 1; other values go to 0. So 5 becomes 0 and then 1, and never comes back.
    const Case cases[] = {
        {"from Russian", 0, 1, 0},
        {"from English", 1, 0, 1},
        {"from another value", 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's folder does not exist yet, so the first store has to create it.
        const std::string file = path(std::string(c.name) + "/Setuplog.log");
        // An empty string means that the store succeeded. The test stops otherwise, since the
        // later checks rely on the file.
        ASSERT_EQ(storeLanguageFlag(file, c.start), "");
        EXPECT_EQ(bytesOf(file), languageFileBytes(c.start));
        LangFlag flag = loadLanguageFlag(file).flag;
        EXPECT_EQ(flag, c.start);

        flag = toggledFlag(flag);
        EXPECT_EQ(flag, c.afterFirst);
        ASSERT_EQ(storeLanguageFlag(file, flag), "");
        EXPECT_EQ(bytesOf(file), languageFileBytes(c.afterFirst));

        flag = toggledFlag(flag);
        EXPECT_EQ(flag, c.afterSecond);
        ASSERT_EQ(storeLanguageFlag(file, flag), "");
        EXPECT_EQ(bytesOf(file), languageFileBytes(c.afterSecond));
        EXPECT_EQ(loadLanguageFlag(file).flag, c.afterSecond);
    }
    // Read again after the loop, this file must still hold the 1 from its own second toggle.
    EXPECT_EQ(bytesOf(path("from another value/Setuplog.log")), " 1 \r\n");
}

TEST_F(LanguageFileOnDisk, StoreThroughAPlainFileReportsPathAndLeavesItAlone) {
    put(path("plain"), "keep");
    const std::string file = path("plain/Setuplog.log");
    // Unlike the load, the store returns its problem as finished text, which must contain the
    // path.
    const std::string problem = storeLanguageFlag(file, 1);
    EXPECT_NE(problem.find(file), std::string::npos) << problem;
    EXPECT_EQ(bytesOf(path("plain")), "keep");
}

TEST_F(LanguageFileOnDisk, StoreOverAFolderReportsAndLeavesIt) {
    const std::string file = path("Setuplog.log");
    fs::create_directory(native(file));
    EXPECT_NE(storeLanguageFlag(file, 1), "");
    // The folder must still be there: the store may not delete it to make room for the file.
    EXPECT_TRUE(fs::is_directory(native(file)));
}

} // namespace
} // namespace gradix
