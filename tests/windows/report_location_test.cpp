// SPDX-License-Identifier: MIT
#include "report/report_location.h"
#include "sysinfo/system_queries.h"
#include "sysinfo/user_paths.h"
#include "windows_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace gradix {
namespace {

using test::ScratchPath;

// Checks which desktop folder receives the report on Windows. The first test fixes the list of
// candidates and their order, C, D, E; the table then makes folders on chosen drives and compares
// the path picked from them. The same helper builds the folders that are made and the path that is
// expected, so an empty user name doubles the backslash in both.
std::string profileFolder(char drive, const std::string& user) {
    return std::string(1, drive) + ":\\Documents and Settings\\" + user;
}

TEST(WindowsReportLocation, CandidatesAreTheRussianDesktopsOnCThenDThenE) {
    const std::string user = userName();
    // The expected paths spell out the user's name, so a run under another user stops here instead
    // of failing on every path.
    ASSERT_EQ(user, test::harnessUser);
    const std::vector<std::string> expected = {
        "C:\\Documents and Settings\\Иван Петров\\Рабочий стол",
        "D:\\Documents and Settings\\Иван Петров\\Рабочий стол",
        "E:\\Documents and Settings\\Иван Петров\\Рабочий стол",
    };
    EXPECT_EQ(desktopCandidates(user), expected);
}

// The expected path is built with "Рабочий стол" whatever the folder field says, so a row that
// makes another folder can only expect drive 0.
struct LocationCase {
    const char* name;
    std::vector<char> drives;            // where the folder below is made
    const char* folder = "Рабочий стол"; // made in the profile folder
    ScratchPath::Kind kind = ScratchPath::Kind::Folder;
    char expectedDrive = 0; // 0: no folder found, reportPath stays ""
    bool emptyUser = false; // the user-name query failed
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const LocationCase& row, std::ostream* out) {
    *out << row.name;
}

class WindowsReportLocationOnNt : public testing::TestWithParam<LocationCase> {};

TEST_P(WindowsReportLocationOnNt, FirstExistingDesktopFolderWins) {
    const LocationCase& row = GetParam();
    ASSERT_TRUE(isNtFamily());
    // All drives are checked before anything is made, so a skipped row has created no folders.
    for (const char drive : row.drives) {
        if (!test::driveExists(drive)) {
            GTEST_SKIP() << "the Wine prefix has no drive " << drive << ":";
        }
    }
    const std::string user = row.emptyUser ? std::string() : userName();
    // Keeps every scratch path alive until the test ends, so the folders are still there when the
    // report path is chosen.
    std::vector<std::unique_ptr<ScratchPath>> made;
    for (const char drive : row.drives) {
        const std::string path = profileFolder(drive, user) + "\\" + row.folder;
        made.push_back(std::make_unique<ScratchPath>(path, row.kind));
        ASSERT_EQ(made.back()->error(), "") << path;
    }
    // For 'D' this is D:\Documents and Settings\, the user, then \Рабочий стол\gradix.txt. In the
    // row with no user the doubled backslash is expected in the result as well, so the path comes
    // back as it was built.
    const std::string expected = row.expectedDrive == 0 ? std::string()
                                                        : profileFolder(row.expectedDrive, user) +
                                                              "\\Рабочий стол\\gradix.txt";
    EXPECT_EQ(chooseReportPath(test::systemReportQuery(user)), expected);
}

// The rows count on no other such desktop folder in the prefix: one left on C would win over the
// folder that OnlyOnEAfterCAndD makes on E.
const LocationCase locationCases[] = {
    {"OnlyOnC", {'C'}, "Рабочий стол", ScratchPath::Kind::Folder, 'C'},
    {"CWinsOverD", {'C', 'D'}, "Рабочий стол", ScratchPath::Kind::Folder, 'C'},
    {"DWinsOverE", {'D', 'E'}, "Рабочий стол", ScratchPath::Kind::Folder, 'D'},
    {"OnlyOnEAfterCAndD", {'E'}, "Рабочий стол", ScratchPath::Kind::Folder, 'E'},
    {"NoDesktopFolderAnywhere", {}, "Рабочий стол", ScratchPath::Kind::Folder, 0},
    {"EnglishDesktopIsNotFound", {'C'}, "Desktop", ScratchPath::Kind::Folder, 0},
    {"PlainFileNamedLikeTheFolderIsTaken",
     {'D'},
     "Рабочий стол",
     ScratchPath::Kind::PlainFile,
     'D'},
    // "C:\Documents and Settings\\Рабочий стол": Windows reads the doubled
    // backslash as one, so the folder directly under the profiles is found.
    {"EmptyUserNameDoublesTheBackslash",
     {'C'},
     "Рабочий стол",
     ScratchPath::Kind::Folder,
     'C',
     true},
};

INSTANTIATE_TEST_SUITE_P(Drives, WindowsReportLocationOnNt, testing::ValuesIn(locationCases),
                         [](const testing::TestParamInfo<LocationCase>& row) {
                             return row.param.name;
                         });

} // namespace
} // namespace gradix
