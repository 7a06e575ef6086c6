// SPDX-License-Identifier: MIT
#include "report/report_location.h"
#include "sysinfo/system_queries.h"
#include "windows_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace gradix {
namespace {

using test::ScratchPath;

// wine-run.sh has the prefix report Windows 98 to this program
// (GRADIX_WINE_VERSION=win98, set by tests/windows/CMakeLists.txt).

TEST(Windows98, NotNt) {
    ASSERT_EQ(test::platformId(), static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS))
        << "the prefix should report Windows 98 to this program";
    EXPECT_FALSE(isNtFamily());
}

TEST(Windows98, ReportPathIsFixedAndNoFolderIsTested) {
    const std::string user = userName();
    // A desktop folder that an NT system would take; here it must not matter.
    const ScratchPath folder("C:\\Documents and Settings\\" + user + "\\Рабочий стол");
    ASSERT_EQ(folder.error(), "");
    ReportLocationQuery query = test::systemReportQuery(user);
    int tests = 0;
    query.folderExists = [&tests](std::string_view path) {
        ++tests;
        return folderExists(path);
    };
    EXPECT_EQ(chooseReportPath(query), "C:\\Windows\\Рабочий стол\\gradix.txt");
    EXPECT_EQ(tests, 0);
    EXPECT_FALSE(folderExists("C:\\Windows\\Рабочий стол"))
        << "the fixed path is used though it is missing";
}

} // namespace
} // namespace gradix
