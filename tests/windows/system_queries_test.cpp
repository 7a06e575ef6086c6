// SPDX-License-Identifier: MIT
#include "sysinfo/system_queries.h"
#include "windows_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gradix {
namespace {

using test::ScratchPath;

// The platform check is an ASSERT so that a different emulated Windows ends the test there, before
// isNtFamily() can fail for a reason that lies in the setup.
TEST(WindowsSystemQueries, WinNtInWineDefaultConfiguration) {
    ASSERT_EQ(test::platformId(), static_cast<DWORD>(VER_PLATFORM_WIN32_NT))
        << "this program should see Wine's default configuration";
    EXPECT_TRUE(isNtFamily());
}

TEST(WindowsSystemQueries, UserNameFromTheNetworkProviderInUtf8) {
    EXPECT_EQ(userName(), test::harnessUser);
}

// Wine takes the user name of every query from the process's WINEUSERNAME,
// so one process can try names of any length.
class WineUserName {
public:
    // The old value is read before the new one is written, so that the destructor can put it back
    // for the tests that follow.
    explicit WineUserName(const std::string& name) {
        wchar_t old[1024];
        const DWORD length = GetEnvironmentVariableW(L"WINEUSERNAME", old, 1024);
        // GetEnvironmentVariableW returns 0 for an unset or empty variable and the needed size
        // when the buffer is too small. A length from 1 to 1023 therefore means that `old` holds
        // the value.
        if (length > 0 && length < 1024) {
            old_.assign(old, length);
        }
        SetEnvironmentVariableW(L"WINEUSERNAME", test::wideFromUtf8(name).c_str());
    }
    ~WineUserName() {
        // A null value removes the variable, which is what an empty old_ calls for: nothing was
        // saved.
        SetEnvironmentVariableW(L"WINEUSERNAME", old_.empty() ? nullptr : old_.c_str());
    }
    // A copy would restore the variable a second time, at the end of its own life.
    WineUserName(const WineUserName&) = delete;
    WineUserName& operator=(const WineUserName&) = delete;

private:
    std::wstring old_;
};

TEST(WindowsSystemQueries, UserNameFitsIn255EightBitCharacters) {
    if (!test::underWine()) {
        GTEST_SKIP() << "the user name can be set for one process only under Wine";
    }
    std::string cyrillic254;
    for (int i = 0; i < 254; ++i) {
        cyrillic254 += "Ж"; // one byte in code page 1251, two in UTF-8
    }
    // 120 + 2 + 132 = 254 characters; the two blanks in the middle show that the name isn't cut or
    // squeezed at a space.
    const std::string latin254 = std::string(120, 'a') + "  " + std::string(132, 'b');
    struct Row {
        const char* what;
        std::string name;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"254 characters with blanks inside come back whole", latin254, latin254},
        {"255 characters leave no room for the NUL", latin254 + "c", ""},
        {"254 Cyrillic letters count as 254 characters", cyrillic254, cyrillic254},
        {"255 Cyrillic letters do not fit", cyrillic254 + "Ж", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Lives for one turn of the loop, so each row starts from the original variable and not
        // from the last row's name.
        const WineUserName user(row.name);
        EXPECT_EQ(userName(), row.expected);
    }
}

TEST(WindowsSystemQueries, FolderExistsThroughTheDirectoryListing) {
    const std::string root = "C:\\gradix-folder-test";
    const ScratchPath folder(root + "\\Рабочий стол");
    ASSERT_EQ(folder.error(), "");
    const ScratchPath file(root + "\\файл.txt", ScratchPath::Kind::PlainFile);
    ASSERT_EQ(file.error(), "");
    struct Row {
        const char* what;
        std::string path;
        bool expected;
    };
    // The query tells whether the path exists, not what it is: the plain file is expected to count
    // too. `Desktop` is missing although its Cyrillic sibling lies in the same root.
    const std::vector<Row> rows = {
        {"the Windows folder", "C:\\windows", true},
        {"a folder with a Cyrillic name", root + "\\Рабочий стол", true},
        {"a plain file", root + "\\файл.txt", true},
        {"a missing folder", root + "\\Desktop", false},
        {"a path below a missing folder", root + "\\Desktop\\Рабочий стол", false},
        {"a drive that does not exist", "Q:\\Documents and Settings", false},
        {"the empty path", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(folderExists(row.path), row.expected) << row.path;
    }
}

} // namespace
} // namespace gradix
