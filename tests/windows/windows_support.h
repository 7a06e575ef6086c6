// SPDX-License-Identifier: MIT
#pragma once

// Helpers of the Windows tests: Win32 calls with wide (UTF-16) paths, so what
// the tests set up and read back does not go through the ANSI code page that
// the code under test uses.

#include "report/report_location.h"
#include "sysinfo/windows_api.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gradix::test {

// wine-run.sh runs the tests as this user: Cyrillic letters and a blank, as on
// a Russian system.
inline constexpr std::string_view harnessUser = "Иван Петров";

std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);
// UTF-8 text in the given code page, converted by the system.
std::string inCodePage(UINT codePage, std::string_view utf8);

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> fileBytes(std::string_view utf8Path);

// True when the program runs under Wine.
bool underWine();

// True when the drive (a letter) exists.
bool driveExists(char letter);

// The platform id GetVersionExA reports: 1 for Windows 95/98/ME, 2 for NT.
DWORD platformId();

// The inputs of the report location as start-up gathers them from sysinfo/.
ReportLocationQuery systemReportQuery(const std::string& userName);

// Creates a folder (or, with `plainFile`, an empty file) at a UTF-8 path, with
// any missing folders above it, and removes all it created when destroyed.
class ScratchPath {
public:
    enum class Kind { Folder, PlainFile };
    explicit ScratchPath(std::string_view utf8Path, Kind kind = Kind::Folder);
    ~ScratchPath();
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;

    // Empty when the path could not be made.
    const std::string& error() const { return error_; }

private:
    std::filesystem::path created_; // the topmost item this object made
    std::string error_;
};

// Keeps a file's bytes (or its absence) and puts them back when destroyed.
class SavedFile {
public:
    explicit SavedFile(std::string_view utf8Path);
    ~SavedFile();
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

private:
    std::filesystem::path path_;
    std::optional<std::string> bytes_;
};

} // namespace gradix::test
