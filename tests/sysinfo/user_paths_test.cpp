// SPDX-License-Identifier: MIT
#include "../support/watched_fifo.h"
#include "sysinfo/user_paths.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <pwd.h>
#include <unistd.h>

namespace gradix {
namespace {

// Checks how the desktop folder is found, in two layers. The table and the candidate cases hand
// over a home folder and the text of a user-dirs file as strings, so they set up neither files nor
// variables. The fixture tests then pin HOME and XDG_CONFIG_HOME below a temporary folder and have
// real files read from there.
const std::string home = "/home/anna";

// An empty expected string means that the text gives no usable desktop folder. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct DirsCase {
    const char* name;
    std::string text;
    std::string expected;
};

// Rows print as their names in test output.
void PrintTo(const DirsCase& row, std::ostream* out) {
    *out << row.name;
}

// Rows down to TypicalFile give a folder, the rest an empty string. Quotes, escapes and $HOME are
// understood; a value that needs more of a shell gives nothing. The last assignment decides even
// when it is unreadable: in the final row /first is not fallen back on.
const DirsCase dirsCases[] = {
    {"HomeRelative", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/anna/Desktop"},
    {"BracedHome", "XDG_DESKTOP_DIR=\"${HOME}/Стол\"\n", "/home/anna/Стол"},
    {"Absolute", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk"},
    {"RelativeLiesBelowHome", "XDG_DESKTOP_DIR=\"Schreibtisch\"\n", "/home/anna/Schreibtisch"},
    {"HomeItself", "XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/anna"},
    {"TrailingSlashDropped", "XDG_DESKTOP_DIR=\"$HOME/Desktop/\"\n", "/home/anna/Desktop"},
    {"BlanksInsideQuotes", "XDG_DESKTOP_DIR=\"$HOME/Мой стол\"\n", "/home/anna/Мой стол"},
    {"EscapedQuote", "XDG_DESKTOP_DIR=\"$HOME/a\\\"b\"\n", "/home/anna/a\"b"},
    {"Unquoted", "XDG_DESKTOP_DIR=$HOME/Desktop\n", "/home/anna/Desktop"},
    {"SingleQuotesExpandNothing", "XDG_DESKTOP_DIR='/x/$HOME'\n", "/x/$HOME"},
    {"TrailingComment", "XDG_DESKTOP_DIR=\"$HOME/D\" # mine\n", "/home/anna/D"},
    {"LeadingBlanks", "   XDG_DESKTOP_DIR=\"/x\"\n", "/x"},
    {"CrLfLineEnds", "# c\r\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\n", "/home/anna/Desktop"},
    {"NoLineEndAtTheEnd", "XDG_DESKTOP_DIR=\"/x\"", "/x"},
    {"LastAssignmentWins",
     "XDG_DESKTOP_DIR=\"$HOME/first\"\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\nXDG_DESKTOP_DIR=\"/"
     "second\"\n",
     "/second"},
    {"TypicalFile",
     "# This file is written by xdg-user-dirs-update\n# If you want to change or add "
     "directories, just edit the line you're\n# interested in.\n"
     "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\nXDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\n",
     "/home/anna/Рабочий стол"},
    {"Empty", "", ""},
    {"CommentedOut", "# XDG_DESKTOP_DIR=\"$HOME/x\"\n", ""},
    {"OtherFoldersOnly", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
    {"LongerNameIsAnotherVariable", "XDG_DESKTOP_DIRS=\"/x\"\n", ""},
    {"EmptyValue", "XDG_DESKTOP_DIR=\"\"\n", ""},
    {"OtherVariableNeedsAShell", "XDG_DESKTOP_DIR=\"$XDG_DATA_HOME/d\"\n", ""},
    {"CommandIsNeverRun", "XDG_DESKTOP_DIR=\"$(echo /tmp)\"\n", ""},
    {"BackquotedCommandIsNeverRun", "XDG_DESKTOP_DIR=`echo /tmp`\n", ""},
    {"UnclosedQuote", "XDG_DESKTOP_DIR=\"$HOME/Desktop\n", ""},
    {"UnreadableLastValueHidesEarlierOne",
     "XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"$OTHER\"\n", ""},
};

class UserDirsTest : public ::testing::TestWithParam<DirsCase> {};

TEST_P(UserDirsTest, DesktopDir) {
    EXPECT_EQ(xdgDesktopDir(GetParam().text, home), GetParam().expected);
}

// The row's name replaces the default index, so a failure reads
// Table/UserDirsTest.DesktopDir/BracedHome.
INSTANTIATE_TEST_SUITE_P(Table, UserDirsTest, ::testing::ValuesIn(dirsCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DesktopCandidates, RussianThenXdgThenEnglishWithoutRepeats) {
    struct Case {
        const char* name;
        std::string home;
        std::string text;
        std::vector<std::string> expected;
    };
    // Repeats are recognised after a trailing slash is dropped: "$HOME/Рабочий стол/" equals the
    // first candidate, so two folders remain instead of three. Without a home folder the list is
    // empty, even though /srv/desk is absolute.
    const Case cases[] = {
        {"no user-dirs file", home, "", {"/home/anna/Рабочий стол", "/home/anna/Desktop"}},
        {"xdg names another folder",
         home,
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         {"/home/anna/Рабочий стол", "/home/anna/Schreibtisch", "/home/anna/Desktop"}},
        {"xdg names the English folder",
         home,
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n",
         {"/home/anna/Рабочий стол", "/home/anna/Desktop"}},
        {"xdg names the Russian folder",
         home,
         "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол/\"\n",
         {"/home/anna/Рабочий стол", "/home/anna/Desktop"}},
        {"home with a trailing slash",
         "/home/anna/",
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n",
         {"/home/anna/Рабочий стол", "/home/anna/Desktop"}},
        {"no home folder", "", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktopCandidatesFor(c.home, c.text), c.expected);
    }
}

// The order of the members matters: both paths are built from temp, and the pinned variables take
// their values from the paths. Destruction runs backwards, so the environment is restored before
// the folder is removed. Only temp itself exists at first; a test makes the home and config
// folders when it needs them.
class UserPaths : public ::testing::Test {
protected:
    testing::TempFolder temp;
    std::string homePath = temp / "home";
    std::string configPath = temp / "config";
    testing::PinnedVariable pinnedHome{"HOME", homePath};
    testing::PinnedVariable pinnedConfig{"XDG_CONFIG_HOME", configPath};
};

TEST_F(UserPaths, LanguageFileBelowTheConfigFolder) {
    EXPECT_EQ(languageFilePath(), configPath + "/gradix/Setuplog.log");
    {
        // A relative value is treated like an unset one: both fall back to .config below HOME.
        // Each inner pin ends with its block and puts the fixture's value back.
        testing::PinnedVariable relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(languageFilePath(), homePath + "/.config/gradix/Setuplog.log");
    }
    {
        testing::PinnedVariable unset("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(languageFilePath(), homePath + "/.config/gradix/Setuplog.log");
    }
}

TEST_F(UserPaths, HomeFromTheEnvironmentElseTheUserDatabase) {
    EXPECT_EQ(homeFolder(), homePath);
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    // An empty HOME and an absent one look different to getenv, an empty string against null, yet
    // both have to lead to the user database.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        testing::PinnedVariable pinned("HOME", value);
        EXPECT_EQ(homeFolder(), entry->pw_dir);
    }
}

TEST_F(UserPaths, DesktopCandidatesReadUserDirsOfTheConfigFolder) {
    // Nothing exists below temp yet: candidates are listed whether or not they exist, and a
    // missing user-dirs.dirs only leaves out the middle one.
    EXPECT_EQ(desktopCandidates("anna"),
              (std::vector<std::string>{homePath + "/Рабочий стол", homePath + "/Desktop"}));

    // writeFile does not report a failed open, so without this folder it would quietly write
    // nothing.
    std::filesystem::create_directories(configPath);
    testing::writeFile(configPath + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    EXPECT_EQ(desktopCandidates("anna"),
              (std::vector<std::string>{homePath + "/Рабочий стол", homePath + "/Bureau",
                                        homePath + "/Desktop"}));

    // A user-dirs.dirs that is no regular file, or is over 64 KiB, counts as absent.
    const std::vector<std::string> withoutIt = {homePath + "/Рабочий стол", homePath + "/Desktop"};
    std::filesystem::remove(configPath + "/user-dirs.dirs");
    {
        const testing::WatchedFifo fifo(configPath + "/user-dirs.dirs");
        EXPECT_EQ(desktopCandidates("anna"), withoutIt) << "a FIFO";
    }
    // Removing a name that is already gone returns false without throwing, so this works whether
    // or not the FIFO's file is still there.
    std::filesystem::remove(configPath + "/user-dirs.dirs");
    // /dev/zero has no end: a reader that followed the link with no check of type or size would
    // never finish.
    std::filesystem::create_symlink("/dev/zero", configPath + "/user-dirs.dirs");
    EXPECT_EQ(desktopCandidates("anna"), withoutIt) << "a link to /dev/zero";
    // This deletes the link, not its target. Left in place, it would send the next write into the
    // device instead of a large file.
    std::filesystem::remove(configPath + "/user-dirs.dirs");
    // The assignment takes 31 bytes, so with 65536 of filler the file has 65567. As it stands
    // first, a reader that merely stopped at 64 KiB would still find Bureau and fail the check.
    testing::writeFile(configPath + "/user-dirs.dirs",
                       "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n" +
                           std::string(std::size_t{64} * 1024, '#'));
    EXPECT_EQ(desktopCandidates("anna"), withoutIt) << "over 64 KiB";

    // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
    testing::PinnedVariable unset("XDG_CONFIG_HOME", std::nullopt);
    // The oversized file is still in configPath, so a lookup that went there would miss /srv/desk.
    std::filesystem::create_directories(homePath + "/.config");
    testing::writeFile(homePath + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
    EXPECT_EQ(
        desktopCandidates("anna"),
        (std::vector<std::string>{homePath + "/Рабочий стол", "/srv/desk", homePath + "/Desktop"}));
}

} // namespace
} // namespace gradix
