// SPDX-License-Identifier: MIT
#ifndef _WIN32
#include "../sysinfo/temp_folder.h"
#endif
#include "report/report_location.h"
#include "sysinfo/system_queries.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace gradix {
namespace {

// folderExists that answers from a set of existing paths and records every question.
struct RecordingFolders {
    std::set<std::string> existing;
    // Paths in the order they were asked, repeats included, so a test can check both which folders
    // were tried and when the search stopped.
    std::vector<std::string> asked;

    // The returned function holds a pointer to this object, so the recorder must stay alive and in
    // place while the query is in use.
    std::function<bool(std::string_view)> query() {
        return [this](std::string_view path) {
            asked.emplace_back(path);
            // The set has no lookup by string_view, hence the temporary string.
            return existing.count(std::string(path)) > 0;
        };
    }
};

const std::vector<std::string> drives{"C:\\Documents and Settings\\anna\\Рабочий стол",
                                      "D:\\Documents and Settings\\anna\\Рабочий стол",
                                      "E:\\Documents and Settings\\anna\\Рабочий стол"};

// Each case compares the chosen path and the exact list of folders asked about, so a search that
// goes on after a hit fails too.
TEST(ReportLocation, CandidatesAreTriedInOrderUntilOneExists) {
    struct Case {
        const char* name;
        std::set<std::string> existing;
        std::string expected;
        std::size_t questions;
    };
    const Case cases[] = {
        {"first wins", {drives[0], drives[1]}, drives[0] + "\\gradix.txt", 1},
        {"second after first", {drives[1], drives[2]}, drives[1] + "\\gradix.txt", 2},
        {"third after two", {drives[2]}, drives[2] + "\\gradix.txt", 3},
        {"none gives empty", {}, "", 3},
        {"another name is not found", {"C:\\Documents and Settings\\anna\\Desktop"}, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case keeps earlier questions out of the comparison.
        RecordingFolders folders{c.existing, {}};
        ReportLocationQuery query;
        query.userName = "anna";
        query.candidates = drives;
        query.folderExists = folders.query();
        // Set explicitly so the expected backslash paths hold on every platform the test runs on.
        query.separator = '\\';
        EXPECT_EQ(chooseReportPath(query), c.expected);
        // The first `questions` drives must be the ones asked: with only drives[2] existing that
        // is all three, with drives[0] just one. The count must not exceed the size of drives.
        const std::vector<std::string> tried(drives.begin(), drives.begin() + c.questions);
        EXPECT_EQ(folders.asked, tried);
    }
}

// The path already includes the file name and comes back unchanged; the candidates are filled in
// only to show that they are ignored.
TEST(ReportLocation, NonNtPathIsUsedWithoutAnyTest) {
    RecordingFolders folders;
    ReportLocationQuery query;
    query.nt = false;
    query.candidates = drives;
    query.nonNtPath = "C:\\Windows\\Рабочий стол\\gradix.txt";
    query.folderExists = folders.query();
    EXPECT_EQ(chooseReportPath(query), "C:\\Windows\\Рабочий стол\\gradix.txt");
    EXPECT_TRUE(folders.asked.empty());
}

// An empty name leaves two backslashes in a row, and the candidate must be asked about in just
// that form, neither skipped nor tidied.
TEST(ReportLocation, EmptyUserNameCandidatesAreTestedAsTheyAre) {
    RecordingFolders folders;
    ReportLocationQuery query;
    query.candidates = {"C:\\Documents and Settings\\\\Рабочий стол"};
    query.folderExists = folders.query();
    EXPECT_EQ(chooseReportPath(query), "");
    EXPECT_EQ(folders.asked, query.candidates);
}

// POSIX paths; tests/windows has the Windows form of this test.
#ifndef _WIN32
TEST(ReportLocation, RealFoldersWithTheSystemFolderTest) {
    testing::TempFolder home;
    const std::string russian = home / "Рабочий стол";
    const std::string english = home / "Desktop";
    ReportLocationQuery query;
    // The same query is used three times while the folders change, so each call has to look at the
    // disk again. The Russian name stands first and therefore wins later, although "Desktop" still
    // exists.
    query.candidates = {russian, english};
    query.folderExists = folderExists;

    EXPECT_EQ(chooseReportPath(query), "");

    std::filesystem::create_directory(english);
    EXPECT_EQ(chooseReportPath(query), english + "/gradix.txt");

    // A plain file under the first name passes the test and wins.
    testing::writeFile(russian, "not a folder");
    EXPECT_EQ(chooseReportPath(query), russian + "/gradix.txt");
}
#endif

} // namespace
} // namespace gradix
