// SPDX-License-Identifier: MIT
#include "i18n/interface_texts.h"
#include "i18n/language_file.h"
#include "report/report_file.h"
#include "report/report_line.h"
#include "report/report_location.h"
#include "report/running_report.h"
#include "sysinfo/file_claim.h"
#include "sysinfo/file_store.h"
#include "sysinfo/system_queries.h"
#include "sysinfo/text_encoding.h"
#include "sysinfo/user_paths.h"
#include "windows_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace gradix {
namespace {

using test::ScratchPath;

// The names in C:\, to see that a write leaves no temporary file behind.
std::set<std::wstring> rootOfDriveC() {
    // A set makes the comparison independent of the order of the listing. The names stay wide, so
    // whatever else lies in the root needs no conversion.
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(L"C:\\")) {
        names.insert(entry.path().filename().wstring());
    }
    return names;
}

// The names in a folder, sorted.
std::set<std::string> namesIn(const std::string& folder) {
    // Converted to UTF-8 so that the names compare directly with the literals in the tests.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test::wideFromUtf8(folder))) {
        names.insert(test::utf8FromWide(entry.path().filename().wstring()));
    }
    return names;
}

TEST(WindowsFileStore, WritesReplaceWholeFilesUnderCyrillicNames) {
    const std::string folder = "C:\\gradix-file-store-test\\Отчёты";
    const ScratchPath made(folder);
    ASSERT_EQ(made.error(), "");
    const std::string file = folder + "\\отчёт.txt";
    // These five bytes are not valid UTF-8: the path is UTF-8, but the content has to pass through
    // as plain bytes.
    ASSERT_TRUE(writeWholeFileAtomically(file, "\xC2\xFB\xF7\r\n"));
    // 70000 bytes are more than the 65536 that a read accepts by default, so the first read below
    // is refused. The second passes a limit of exactly 70000 and succeeds, which shows that the
    // limit itself is still allowed.
    const std::string second(70000, '\xB0');
    ASSERT_TRUE(writeWholeFileAtomically(file, second));
    EXPECT_EQ(test::fileBytes(file), second);
    EXPECT_EQ(readWholeFile(file).status.error, FileError::Other) << "over 64 KiB";
    const FileReadResult read = readWholeFile(file, second.size());
    EXPECT_TRUE(read.status);
    EXPECT_EQ(read.bytes, second);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"отчёт.txt"}) << "no temporary file is left";
}

TEST(WindowsFileStore, FailuresAreValuesAndLeaveThingsAsTheyWere) {
    const std::string root = "C:\\gradix-file-store-test";
    const ScratchPath made(root + "\\Папка");
    ASSERT_EQ(made.error(), "");
    const std::string kept = root + "\\kept.txt";
    // This file is the witness: its bytes and the listing of the root are compared at the end,
    // after all the failures.
    ASSERT_TRUE(writeWholeFileAtomically(kept, "old"));

    // A missing folder gives PathNotFound for writing and reading alike, while a missing file in
    // an existing folder gives NotFound. With the default role a write does not make the folder.
    EXPECT_EQ(writeWholeFileAtomically(root + "\\нет\\gradix.txt", "x").error,
              FileError::PathNotFound);
    EXPECT_EQ(writeWholeFileAtomically(root + "\\Папка", "x").error, FileError::AccessDenied)
        << "a folder where the file should be";
    EXPECT_EQ(writeWholeFileAtomically("", "x").error, FileError::EmptyPath);
    EXPECT_EQ(readWholeFile(root + "\\missing.txt").status.error, FileError::NotFound);
    EXPECT_EQ(readWholeFile(root + "\\нет\\gradix.txt").status.error, FileError::PathNotFound);
    {
        // Held open without sharing, as by a program that locks its file.
        const HANDLE held = CreateFileW(test::wideFromUtf8(kept).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // The result is stored and judged after CloseHandle, since with a share mode of 0 kept.txt
        // could not be read back while the handle is open. Which error is reported is left open;
        // it only has to be a failure with a reason.
        const FileResult result = writeWholeFileAtomically(kept, "new");
        CloseHandle(held);
        EXPECT_FALSE(result);
        EXPECT_NE(result.reason, "");
    }
    EXPECT_EQ(test::fileBytes(kept), "old");
    // The exact set also shows that the refused write below "нет" did not make that folder.
    EXPECT_EQ(namesIn(root), (std::set<std::string>{"kept.txt", "Папка"}));
}

// A report the user made read-only is refused and keeps its bytes and its
// attribute, nothing left beside it; once writable again it is replaced.
TEST(WindowsFileStore, ReadOnlyFileIsRefusedAndKept) {
    const std::string root = "C:\\gradix-read-only-test";
    const ScratchPath made(root);
    ASSERT_EQ(made.error(), "");
    const std::string report = root + "\\отчёт.txt";
    const std::wstring wide = test::wideFromUtf8(report);
    ASSERT_TRUE(writeWholeFileAtomically(report, "old"));
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));

    const FileResult result = writeWholeFileAtomically(report, "new");
    // Read now because the next call clears the attribute. The last write of the test depends on
    // that clearing too.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL); // so the folder can go
    EXPECT_EQ(result.error, FileError::AccessDenied);
    EXPECT_NE(result.reason, "");
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(test::fileBytes(report), "old");
    EXPECT_EQ(namesIn(root), std::set<std::string>{"отчёт.txt"});

    ASSERT_TRUE(writeWholeFileAtomically(report, "new"));
    EXPECT_EQ(test::fileBytes(report), "new");
}

TEST(WindowsFileStore, MissingFoldersAreMadeWhenAsked) {
    const std::string root = "C:\\gradix-file-store-test";
    const ScratchPath made(root);
    ASSERT_EQ(made.error(), "");
    const std::string file = root + "\\Рабочий стол\\вложенная\\gradix.txt";
    // FileRole::Setting is what asks for the folders: two levels are missing here, "Рабочий стол"
    // and "вложенная", and one write has to make both.
    ASSERT_TRUE(writeWholeFileAtomically(file, "x", FileRole::Setting));
    EXPECT_EQ(test::fileBytes(file), "x");
}

// One running instance writes a report file: a claim is refused while another
// holds the same folder, however its path is spelt, and free once it ends.
TEST(WindowsFileClaim, OneClaimPerFolderWhateverTheSpelling) {
    // Wrapped in an optional so that reset() can end this claim in the middle of the test, while
    // the other objects live on.
    std::optional<FileClaim> first(std::in_place);
    ASSERT_TRUE(first->claim("C:\\Gradix Claim\\gradix.txt"));
    // In turn: the same path, another case with another file name, forward slashes, and a doubled
    // backslash. The second row shows that the folder is claimed, not the single file.
    for (const char* path : {"C:\\Gradix Claim\\gradix.txt", "c:\\gradix claim\\notes.txt",
                             "C:/Gradix Claim/gradix.txt", "C:\\Gradix Claim\\\\gradix.txt"}) {
        SCOPED_TRACE(path);
        FileClaim second;
        EXPECT_FALSE(second.claim(path));
    }
    // Tried while the first claim is still held, to show that a claim does not shut out other
    // folders.
    FileClaim elsewhere;
    EXPECT_TRUE(elsewhere.claim("C:\\Other Claim\\gradix.txt"));
    first.reset();
    // A new object with the very path refused above, so only the end of the first claim can
    // explain its success.
    FileClaim after;
    EXPECT_TRUE(after.claim("C:\\Gradix Claim\\gradix.txt"));
}

TEST(WindowsLanguageFile, FiveBytesAtTheRootOfDriveC) {
    const std::string path = languageFilePath();
    ASSERT_EQ(path, "c:\\Setuplog.log");
    const test::SavedFile saved(path);
    // The five bytes are a space, the digit, a space, CR and LF. Flag 1 comes first: a load that
    // merely fell back to 0 would pass the second row but not this one.
    const struct {
        LangFlag flag;
        std::string bytes;
    } rows[] = {{1, " 1 \r\n"}, {0, " 0 \r\n"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flag);
        ASSERT_EQ(storeLanguageFlag(path, row.flag), "");
        // The path is spelt with a small c and read back with a capital one; Windows takes both
        // for the same drive.
        EXPECT_EQ(test::fileBytes("C:\\Setuplog.log"), row.bytes);
        const LanguageLoad load = loadLanguageFlag(path);
        EXPECT_EQ(load.flag, row.flag);
        EXPECT_FALSE(load.created);
    }
}

TEST(WindowsLanguageFile, MissingFileIsWrittenHoldingZero) {
    const std::string path = languageFilePath();
    const test::SavedFile saved(path);
    // Removed only after the SavedFile is constructed, so that it is made while the file is still
    // as the test found it.
    std::filesystem::remove(L"C:\\Setuplog.log");
    // Taken after the removal, so the language file is not in the set and its name has to be added
    // before the comparison.
    std::set<std::wstring> before = rootOfDriveC();
    const LanguageLoad load = loadLanguageFlag(path);
    EXPECT_TRUE(load.created);
    EXPECT_EQ(load.flag, 0);
    EXPECT_EQ(test::fileBytes("C:\\Setuplog.log"), " 0 \r\n");
    before.insert(L"Setuplog.log");
    EXPECT_EQ(rootOfDriveC(), before) << "only the language file is new in C:\\";
}

// Run twice: under the Russian code page, and under the western one
// (GRADIX_EXPECT_ACP=1252), where the Cyrillic letters have no bytes.
TEST(WindowsEncoding, TextsGoThroughTheCodePageOfTheRunningSystem) {
    char expected[8];
    // The call returns 0 when the variable is unset, and the code page is then not checked. A
    // value such as 1252 needs five of the eight bytes, with its terminator.
    if (GetEnvironmentVariableA("GRADIX_EXPECT_ACP", expected, sizeof expected) > 0) {
        ASSERT_EQ(std::to_string(GetACP()), expected);
    }
    const std::string text = "Рабочий стол: 25° C";
    const std::string bytes = toSystemEncoding(text);
    EXPECT_EQ(bytes, test::inCodePage(GetACP(), text));
    // The degree sign is B0 in both 1251 and 1252, so this ending holds under either page,
    // whatever became of the Cyrillic letters.
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\xB0 C");
    // Only 1251 has bytes for these letters, here the seven of "Рабочий". Under 1252 they are lost
    // on the way out, so the round trip cannot be expected there.
    if (GetACP() == 1251) {
        EXPECT_EQ(bytes.substr(0, 7), "\xD0\xE0\xE1\xEE\xF7\xE8\xE9");
        EXPECT_EQ(fromSystemEncoding(bytes), text);
    }
}

TEST(WindowsReportFile, WrittenInTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), 1251u) << "wine-run.sh runs Wine under LANG=ru_RU.UTF-8, code page 1251";
    const std::string user = userName();
    const std::string desktop = "C:\\Documents and Settings\\" + user + "\\Рабочий стол";
    const ScratchPath folder(desktop);
    ASSERT_EQ(folder.error(), "");
    // The folder has to be made before this call, because the path is chosen from desktop folders
    // that exist.
    const std::string path = chooseReportPath(test::systemReportQuery(user));
    ASSERT_EQ(path, desktop + "\\gradix.txt");

    RunningReport report;
    report.restart(reportHeader(Language::Russian, "borvin.mestrago@example.org"));
    // The values stand in the order Celsius, Fahrenheit, Réaumur, Kelvin: -40 * 0.8 = -32 and -40
    // + 273.15 = 233.15.
    report.append(
        reportLine(Scale::Celsius, {"-40", "-40", "-32", "233.15"}, "\t18.12.2024 22:48:05"), true,
        false);
    const std::string text = report.text(ReportCopy::File).str() + std::string(reportFileEnd);
    // The report is UTF-8 up to this point; it is converted once, as a whole, and the file store
    // writes the bytes as they are.
    ASSERT_TRUE(writeWholeFileAtomically(path, toSystemEncoding(text)));

    const std::optional<std::string> bytes = test::fileBytes(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, test::inCodePage(1251, text));
    EXPECT_EQ(bytes->substr(0, 10), "\xC2\xFB\xF7\xE8\xF1\xEB\xE5\xED\xE8\xFF")
        << "\"Вычисления\" in 1251";
    EXPECT_NE(bytes->find(
                  "-40\xB0 C = -40\xB0 F = -32\xB0 R = 233.15\xB0 K\t18.12.2024 22:48:05\r\n\r\n"),
              std::string::npos)
        << "the degree sign is the single byte B0";
    // C2 B0 is the degree sign in UTF-8; a program reading the file as 1251 would show it as "В°".
    EXPECT_EQ(bytes->find("\xC2\xB0"), std::string::npos) << "no UTF-8 degree sign";
    EXPECT_EQ(fromSystemEncoding(*bytes), text);
}

} // namespace
} // namespace gradix
