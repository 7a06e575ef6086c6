// SPDX-License-Identifier: MIT
#include "sysinfo/file_save.h"
#include "sysinfo/file_store.h"
#include "sysinfo/temporary_name.h"
#include "sysinfo/text_encoding.h"
#include "sysinfo/windows_api.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <initializer_list>
#include <vector>

namespace gradix {

namespace {

// Windows side of reading a file whole and of the steps for saving one by way of a temporary file.
// Paths come in as UTF-8, and text conversion goes through UTF-16 to the ANSI code page, whose
// result the file calls take. For a save, nativeTarget converts the path, splitPath and
// temporaryName give a name beside the target, and createExclusive, writeAll, flush and closeFile
// fill that file before replaceWith moves it over the target. Steps report a failed system call
// through failure(), with a fallback FileError. The unnamed-file, permission, leftover and
// folder-sync steps do nothing here.
std::wstring wideFrom(UINT codePage, std::string_view bytes) {
    // The API counts in int, so a longer text would lose its length in the cast; it gives an empty
    // result, as does a failed conversion.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    // This call only measures and the next one fills. Since the length is passed, no closing zero
    // is counted or written.
    const int count = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (count <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), count);
    return wide;
}

// The way back from UTF-16, with the same measure-then-fill pair and the same empty result for
// empty, oversized or unconvertible text.
std::string bytesFrom(UINT codePage, const std::wstring& wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (count <= 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), count, nullptr, nullptr);
    return bytes;
}

} // namespace

namespace file_save {

// Without the closing line end.
std::string systemReason(SystemError err) {
    // FormatMessageW returns 0 when it has no text for the code or the text does not fit; the
    // string is then empty and the error number is shown instead. Inserts are ignored because no
    // arguments are passed for them.
    wchar_t buffer[512];
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, err, 0,
                       buffer, static_cast<DWORD>(sizeof buffer / sizeof buffer[0]), nullptr);
    std::wstring text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? errorNumberText(err) : bytesFrom(CP_UTF8, text);
}

std::span<const ErrorMeaning> errorMeanings() {
    // Static, because the returned span points into the table after the function has ended.
    static constexpr ErrorMeaning rows[] = {
        {ERROR_FILE_NOT_FOUND, FileError::NotFound},
        {ERROR_PATH_NOT_FOUND, FileError::PathNotFound},
        {ERROR_INVALID_DRIVE, FileError::PathNotFound},
        {ERROR_BAD_NETPATH, FileError::PathNotFound},
        {ERROR_BAD_NET_NAME, FileError::PathNotFound},
        {ERROR_NOT_READY, FileError::PathNotFound},
        {ERROR_DIRECTORY, FileError::PathNotFound},
        {ERROR_ACCESS_DENIED, FileError::AccessDenied},
        {ERROR_SHARING_VIOLATION, FileError::AccessDenied},
        {ERROR_LOCK_VIOLATION, FileError::AccessDenied},
        {ERROR_WRITE_PROTECT, FileError::AccessDenied},
        {ERROR_DISK_FULL, FileError::DiskFull},
        {ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
    };
    return rows;
}

} // namespace file_save

namespace {

using file_save::failure;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The path in the ANSI code page, or "" when it cannot be a path there.
std::string ansiPath(std::string_view utf8) {
    if (utf8.find('\0') != std::string_view::npos) {
        return {};
    }
    return toSystemEncoding(utf8);
}

// Mixes the tick count, the process id in the upper half and a counter. The interlocked increment
// gives threads that call at the same tick different values.
std::string uniqueSuffix() {
    static LONG counter = 0;
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    unsigned long long x =
        static_cast<unsigned long long>(ticks.QuadPart) ^
        (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
        (static_cast<unsigned long long>(InterlockedIncrement(&counter)) * 0x9E3779B97F4A7C15ULL);
    return temporaryNameSuffix(x);
}

} // namespace

namespace file_save {

// `folder` ends in a separator. Drive roots ("C:\") and the server and share of
// a UNC path are never created.
FileResult makeFolders(const std::string& folder) {
    std::size_t first = 0;
    if (folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1])) {
        // \\server\share\: the first folder that can be made comes after the share.
        std::size_t seps = 0;
        for (first = 2; first < folder.size() && seps < 2; ++first) {
            if (isSeparator(folder[first])) {
                ++seps;
            }
        }
    }
    std::vector<std::string> chain;
    std::size_t missing = 0;
    for (std::size_t i = first; i < folder.size(); ++i) {
        // A separator at index 0 has no name before it, and the empty prefix would make back()
        // below invalid.
        if (!isSeparator(folder[i]) || i == 0) {
            continue;
        }
        std::string prefix = folder.substr(0, i);
        if (prefix.back() == ':' || isSeparator(prefix.back())) {
            continue;
        }
        if (GetFileAttributesA(prefix.c_str()) == INVALID_FILE_ATTRIBUTES) {
            ++missing;
        }
        chain.push_back(std::move(prefix));
    }
    // Counted before anything is made, so a path with three or more missing folders, perhaps
    // mistyped, leaves no folders behind.
    if (missing > 2) {
        return failure(ERROR_PATH_NOT_FOUND, FileError::PathNotFound);
    }
    for (const std::string& prefix : chain) {
        if (!CreateDirectoryA(prefix.c_str(), nullptr)) {
            const DWORD err = GetLastError();
            // Folders already there are in the chain too, so this error is the normal case for
            // them, and also covers one made by another process since the count.
            if (err != ERROR_ALREADY_EXISTS) {
                return failure(err, FileError::PathNotFound);
            }
        }
    }
    return {};
}

FileResult writeAll(NativeFile file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three calls.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
            return failure(GetLastError(), FileError::Other);
        }
        if (written == 0) {
            return failure(ERROR_DISK_FULL, FileError::Other); // no progress: nothing more fits
        }
        done += written;
    }
    return {};
}

} // namespace file_save

FileReadResult readWholeFile(std::string_view path, std::size_t limit) {
    if (path.empty()) {
        return {{FileError::EmptyPath, "empty path"}, {}};
    }
    const std::string ansi = ansiPath(path);
    if (ansi.empty()) {
        return {failure(ERROR_INVALID_NAME, FileError::NotFound), {}};
    }
    // Sharing for reading and writing lets a file be read while another program has it open for
    // writing.
    const HANDLE file = CreateFileA(ansi.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {failure(GetLastError(), FileError::NotFound), {}};
    }
    FileReadResult result;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        result.status = {FileError::AccessDenied, "not a regular file"}; // a device, a pipe
    }
    // One byte past the limit tells a file that is too large.
    std::vector<char> buffer(65536);
    while (result.status) {
        // Cannot wrap below zero: once the bytes exceed the limit, result becomes a failure and
        // the loop ends. With a limit of 10 the first read asks for 11 bytes; a 10-byte file then
        // leaves room 0, and a 1-byte read finds the end.
        const std::size_t room = limit - result.bytes.size();
        const std::size_t wanted = room < buffer.size() ? room + 1 : buffer.size();
        DWORD got = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(wanted), &got, nullptr)) {
            // Replaces the whole result, so bytes read before the error are not returned as if
            // they were the file.
            result = {failure(GetLastError(), FileError::NotFound), {}};
            break;
        }
        if (got == 0) {
            break;
        }
        result.bytes.append(buffer.data(), got);
        if (result.bytes.size() > limit) {
            result = {{FileError::Other, "the file is larger than the limit"}, {}};
        }
    }
    CloseHandle(file);
    return result;
}

namespace file_save {

FileResult nativeTarget(std::string_view utf8Path, std::string& target) {
    target = ansiPath(utf8Path);
    if (target.empty()) {
        return failure(ERROR_INVALID_NAME, FileError::PathNotFound);
    }
    return {};
}

SplitPath splitPath(const std::string& target) {
    const std::size_t slash = target.find_last_of("\\/");
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (slash == std::string::npos && target.size() >= 2 && target[1] == ':') {
        nameStart = 2; // "C:name" lies in the drive's current folder
    }
    return {target.substr(0, nameStart), target.substr(nameStart)};
}

FileResult namesNoFile() {
    return failure(ERROR_ACCESS_DENIED, FileError::PathNotFound);
}

// A report with the read-only attribute is refused, as the move would be by
// Windows itself but not by every system that runs Windows programs (Wine
// replaces it). A target held open elsewhere makes the move fail and stays.
Replaced prepareReplace(const std::string&, const std::string&, const std::string& target,
                        FileRole role) {
    const DWORD attributes = GetFileAttributesA(target.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without its own test a missing file would look
    // read-only and a new report could not be saved.
    if (role == FileRole::Document && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return {failure(ERROR_ACCESS_DENIED, FileError::AccessDenied), std::nullopt};
    }
    return {};
}

// Leftovers of the ~NAME.XXXXXX.tmp name are not looked for here.
void removeLeftovers(const std::string&, const std::string&, LeftoverAge) {}

// False tells the caller that no unnamed file was opened; the handle is left untouched.
bool openUnnamed(const std::string&, NativeFile&) {
    return false;
}

LinkOutcome linkUnnamed(NativeFile, const std::string&) {
    return LinkOutcome::Failed;
}

// Keeps the target's folder, so the later move stays on one volume; replaceWith does not allow a
// copy to another.
std::string temporaryName(const std::string& folderPrefix, const std::string& name) {
    return folderPrefix + "~" + name + "." + uniqueSuffix() + ".tmp";
}

// CREATE_NEW fails on an existing name instead of opening it. The share mode of 0 keeps others out
// while the handle is open, and also blocks the move, so closeFile must come before replaceWith.
FileResult createExclusive(const std::string& path, NativeFile& file, bool& taken) {
    file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // Set only on failure; true means that another suffix may succeed, false that the folder
        // or path itself is the trouble.
        taken = err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS;
        return failure(err, FileError::PathNotFound);
    }
    return {};
}

// Reports success without applying a mode; prepareReplace above does not supply one either.
FileResult setPermissions(NativeFile, std::optional<unsigned>, FileRole) {
    return {};
}

// Needs the handle still open, so it belongs between the last write and closeFile.
FileResult flush(NativeFile file) {
    if (!FlushFileBuffers(file)) {
        return failure(GetLastError(), FileError::Other);
    }
    return {};
}

FileResult closeFile(NativeFile file) {
    if (!CloseHandle(file)) {
        return failure(GetLastError(), FileError::Other);
    }
    return {};
}

FileResult replaceWith(const std::string& temp, const std::string& target) {
    if (!MoveFileExA(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return failure(GetLastError(), FileError::PathNotFound);
    }
    return {};
}

// The outcome is ignored, so a file that is already gone or cannot be deleted goes unreported.
void removeFile(const std::string& path) {
    DeleteFileA(path.c_str());
}

// MOVEFILE_WRITE_THROUGH has already put the folder's entry on the disk.
void syncFolder(const std::string&) {}

// The ANSI code page.
bool textFilesAreUtf8() {
    return false;
}

} // namespace file_save

// Empty when the text is empty or cannot be converted; ansiPath and its callers take that as an
// invalid name.
std::string toSystemEncoding(std::string_view utf8) {
    return bytesFrom(CP_ACP, wideFrom(CP_UTF8, utf8));
}

std::string fromSystemEncoding(std::string_view bytes) {
    return bytesFrom(CP_UTF8, wideFrom(CP_ACP, bytes));
}

} // namespace gradix
