// SPDX-License-Identifier: MIT
#include "windows_support.h"

#include "sysinfo/system_queries.h"
#include "sysinfo/user_paths.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace gradix::test {

namespace {

// Carries the Windows tests' text and file access, and the set-up and tidying of files around a
// test. Paths come in as UTF-8 and pass through wideFromUtf8 before std::filesystem sees them, so
// they do not depend on the code page. ScratchPath and SavedFile act on the disk in their
// destructors, so each has to outlive the checks that need its file or folder.
std::filesystem::path fsPath(std::string_view utf8) {
    return std::filesystem::path(wideFromUtf8(utf8));
}

} // namespace

std::wstring wideFromUtf8(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. Malformed UTF-8 makes it return 0, so bad input yields an
    // empty string, just as empty input does.
    const int count =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), count);
    return wide;
}

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), count, nullptr, nullptr);
    return bytes;
}

std::string inCodePage(UINT codePage, std::string_view utf8) {
    // UTF-16 is the way between the two encodings, so text that is not valid UTF-8 comes back
    // empty here too.
    const std::wstring wide = wideFromUtf8(utf8);
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), count, nullptr, nullptr);
    return bytes;
}

std::optional<std::string> fileBytes(std::string_view utf8Path) {
    std::ifstream in(fsPath(utf8Path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt; SavedFile relies on that difference.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool driveExists(char letter) {
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

DWORD platformId() {
    OSVERSIONINFOA info{};
    // GetVersionExA reads this size to tell which structure it was given and fails when it is
    // unset.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) {
        return 0;
    }
    return info.dwPlatformId;
}

ReportLocationQuery systemReportQuery(const std::string& userName) {
    ReportLocationQuery query;
    query.nt = isNtFamily();
    query.userName = userName;
    query.candidates = desktopCandidates(userName);
    query.nonNtPath = nonNtReportPath();
    // A plain callable, so a test can replace it, for instance to count the calls.
    query.folderExists = folderExists;
    query.separator = pathSeparator();
    return query;
}

ScratchPath::ScratchPath(std::string_view utf8Path, Kind kind) {
    const std::filesystem::path path = fsPath(utf8Path);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // created_ is still empty here, so the destructor leaves the existing item alone.
        error_ = "already exists (left over from an earlier run?)";
        return;
    }
    // The topmost missing item is the one to remove afterwards.
    std::filesystem::path top = path;
    // Must run before anything is created. With only C:\a present, C:\a\b\c climbs to C:\a\b and
    // stops; comparing with the parent ends the climb at a root.
    while (top.has_parent_path() && top.parent_path() != top &&
           !std::filesystem::exists(top.parent_path(), ec)) {
        top = top.parent_path();
    }
    const std::filesystem::path folder = kind == Kind::Folder ? path : path.parent_path();
    if (!std::filesystem::exists(folder, ec) && !std::filesystem::create_directories(folder, ec)) {
        error_ = "cannot create the folder: " + ec.message();
        return;
    }
    // Set before the file is made, so the new folders are removed even if that fails.
    created_ = top;
    if (kind == Kind::PlainFile && !std::ofstream(path, std::ios::binary)) {
        error_ = "cannot create the file";
    }
}

ScratchPath::~ScratchPath() {
    if (!created_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(created_, ec);
    }
}

SavedFile::SavedFile(std::string_view utf8Path)
    : path_(fsPath(utf8Path)), bytes_(fileBytes(utf8Path)) {}

SavedFile::~SavedFile() {
    std::error_code ec;
    // A file saved as empty is written back empty; removal is for the case where nothing was
    // saved.
    if (bytes_) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes_->data(), static_cast<std::streamsize>(bytes_->size()));
    } else {
        std::filesystem::remove(path_, ec);
    }
}

} // namespace gradix::test
