// SPDX-License-Identifier: MIT
#include "sysinfo/file_save.h"
#include "sysinfo/file_store.h"
#include "sysinfo/temporary_name.h"
#include "sysinfo/text_encoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gradix {

namespace file_save {

namespace {

// strerror_r comes in two shapes: XSI returns an int and fills the buffer, GNU
// returns the text (which may not be the buffer). One of these two is used.
[[maybe_unused]] const char* reasonText(int rc, const char* buffer) {
    return rc == 0 ? buffer : "";
}
[[maybe_unused]] const char* reasonText(const char* text, const char*) {
    return text ? text : "";
}

} // namespace

std::string systemReason(SystemError err) {
    char buffer[256] = {};
    std::string text = reasonText(strerror_r(static_cast<int>(err), buffer, sizeof buffer), buffer);
    return text.empty() ? errorNumberText(err) : text;
}

std::span<const ErrorMeaning> errorMeanings() {
    static constexpr ErrorMeaning rows[] = {
        {ENOENT, FileError::NotFound},    {ENOTDIR, FileError::PathNotFound},
        {ELOOP, FileError::PathNotFound}, {EACCES, FileError::AccessDenied},
        {EPERM, FileError::AccessDenied}, {EISDIR, FileError::AccessDenied},
        {EROFS, FileError::AccessDenied}, {ETXTBSY, FileError::AccessDenied},
        {EBUSY, FileError::AccessDenied}, {ENOSPC, FileError::DiskFull},
        {EDQUOT, FileError::DiskFull},    {EFBIG, FileError::DiskFull},
    };
    return rows;
}

} // namespace file_save

namespace {

using file_save::failure;

// "64 KiB" for 65536, else the bytes.
std::string sizeText(std::size_t bytes) {
    char digits[24];
    const bool kibibytes = bytes % 1024 == 0;
    const auto end =
        std::to_chars(digits, digits + sizeof digits, kibibytes ? bytes / 1024 : bytes).ptr;
    return std::string(digits, end) + (kibibytes ? " KiB" : " bytes");
}

bool usablePath(std::string_view path) {
    return path.find('\0') == std::string_view::npos;
}

// Six characters that make the temporary name unlikely to be taken; a taken name
// is simply tried again (the file is created with O_EXCL).
std::string uniqueSuffix() {
    static std::atomic<unsigned long long> counter{0};
    unsigned long long x = static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<unsigned long long>(getpid()) << 32) ^
                           (++counter * 0x9E3779B97F4A7C15ULL);
    return temporaryNameSuffix(x);
}

// The folder of a folder part: "." for a bare name.
std::string folderOf(const std::string& folderPrefix) {
    return folderPrefix.empty() ? "." : folderPrefix;
}

} // namespace

namespace file_save {

// The folders are made with mode 0700: the user's own. So a configuration base
// may be made in the home folder, never the home folder.
FileResult makeFolders(const std::string& folderPrefix) {
    const std::string folder = folderOf(folderPrefix);
    std::vector<std::string> chain; // `folder` and the folders above it, outermost first
    for (std::size_t pos = 0; pos != std::string::npos;) {
        pos = folder.find('/', pos + 1);
        std::string prefix = folder.substr(0, pos);
        while (prefix.size() > 1 && prefix.back() == '/') {
            prefix.pop_back();
        }
        if (!prefix.empty() && (chain.empty() || chain.back() != prefix)) {
            chain.push_back(std::move(prefix));
        }
    }
    std::size_t firstMissing = chain.size();
    for (std::size_t i = 0; i < chain.size() && firstMissing == chain.size(); ++i) {
        struct stat info{};
        if (stat(chain[i].c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                return failure(ENOTDIR, FileError::PathNotFound);
            }
        } else if (errno == ENOENT) {
            firstMissing = i;
        } else {
            return failure(errno, FileError::PathNotFound);
        }
    }
    if (chain.size() - firstMissing > 2) {
        return failure(ENOENT, FileError::PathNotFound);
    }
    for (std::size_t i = firstMissing; i < chain.size(); ++i) {
        if (mkdir(chain[i].c_str(), 0700) != 0 && errno != EEXIST) {
            return failure(errno, FileError::PathNotFound);
        }
    }
    return {};
}

// A failure here leaves the new file in place, so it is not reported.
void syncFolder(const std::string& folderPrefix) {
    const int fd = open(folderOf(folderPrefix).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

FileResult writeAll(NativeFile fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, SSIZE_MAX);
        const ssize_t written = write(fd, bytes.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno, FileError::Other);
        }
        if (written == 0) {
            return failure(ENOSPC, FileError::Other); // no progress: nothing more fits
        }
        done += static_cast<std::size_t>(written);
    }
    return {};
}

} // namespace file_save

FileReadResult readWholeFile(std::string_view path, std::size_t limit) {
    if (path.empty()) {
        return {{FileError::EmptyPath, "empty path"}, {}};
    }
    if (!usablePath(path)) {
        return {failure(ENOENT, FileError::NotFound), {}};
    }
    // O_NONBLOCK: the open of a FIFO or a device returns at once; what it is
    // shows after opening, so a file swapped in between is seen too.
    const int fd = open(std::string(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {failure(errno, FileError::NotFound), {}};
    }
    FileReadResult result;
    struct stat info{};
    if (fstat(fd, &info) != 0) {
        result.status = failure(errno, FileError::NotFound);
    } else if (!S_ISREG(info.st_mode)) {
        result.status = {FileError::AccessDenied, "not a regular file"};
    }
    // One byte past the limit tells a file that is too large; the size that fstat
    // gives is not trusted (it is 0 for files of /proc).
    char buffer[65536];
    while (result.status) {
        const std::size_t room = limit - result.bytes.size();
        const std::size_t wanted = room < sizeof buffer ? room + 1 : sizeof buffer;
        const ssize_t got = read(fd, buffer, wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result = {failure(errno, FileError::NotFound), {}};
            break;
        }
        if (got == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
        if (result.bytes.size() > limit) {
            result = {{FileError::Other, "the file is larger than " + sizeText(limit)}, {}};
        }
    }
    close(fd);
    return result;
}

namespace file_save {

namespace {

bool isTemporaryNameOf(std::string_view entry, std::string_view name) {
    constexpr std::size_t suffixLength = 6;
    if (entry.size() != name.size() + 2 + suffixLength || entry.front() != '.' ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.') {
        return false;
    }
    return std::all_of(entry.end() - suffixLength, entry.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Follows symbolic links at the last step of `path` (the kernel follows those on
// the way), so that the file they lead to is the one replaced and the links stay.
// A dangling link leads to the file it names, which the write then creates.
FileResult followLinks(std::string& path) {
    for (int hops = 0;; ++hops) {
        struct stat info{};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {}; // the write itself reports what is wrong with the path
        }
        if (hops == 40) {
            return failure(ELOOP, FileError::PathNotFound);
        }
        std::string text(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length < 0) {
            return failure(errno, FileError::PathNotFound);
        }
        if (static_cast<std::size_t>(length) == text.size()) {
            return failure(ENAMETOOLONG, FileError::PathNotFound);
        }
        text.resize(static_cast<std::size_t>(length));
        if (text.empty() || text.front() != '/') {
            text.insert(0, splitPath(path).folderPrefix);
        }
        path = std::move(text);
    }
}

// The permissions the new file takes: those of the file it replaces, which the
// user must be allowed to write (a read-only report is theirs to keep, and is
// refused, not replaced); nothing when there is no file to replace. A setting
// is the program's own and is replaced whatever its permissions. Only a regular
// file is ever replaced.
Replaced replacedFile(const std::string& target, FileRole role) {
    struct stat old{};
    if (stat(target.c_str(), &old) != 0 || S_ISDIR(old.st_mode)) {
        return {}; // nothing there, or a folder, which the rename refuses
    }
    // A device, a FIFO or a socket, here or where a link leads: the rename
    // would put a plain file in its place, even in /dev when root saves.
    if (!S_ISREG(old.st_mode)) {
        return {{FileError::AccessDenied, "not a regular file"}, std::nullopt};
    }
    if (role == FileRole::Setting) {
        return {{}, old.st_mode & 07777};
    }
    // A file with no write bit for anyone was made read-only on purpose. Root
    // could still open it for writing, so the mode itself is asked first.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return {failure(EACCES, FileError::AccessDenied), std::nullopt};
    }
    // Opening for writing asks the kernel itself: the mode, access lists, an
    // immutable flag, a read-only mount. Nothing is truncated or written.
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {failure(errno, FileError::AccessDenied), std::nullopt};
    }
    close(fd);
    return {{}, old.st_mode & 07777};
}

} // namespace

FileResult nativeTarget(std::string_view utf8Path, std::string& target) {
    if (!usablePath(utf8Path)) {
        return failure(ENOENT, FileError::PathNotFound);
    }
    target = std::string(utf8Path);
    return followLinks(target);
}

SplitPath splitPath(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return {target.substr(0, nameStart), target.substr(nameStart)};
}

FileResult namesNoFile() {
    return failure(EISDIR, FileError::PathNotFound);
}

Replaced prepareReplace(const std::string& folderPrefix, const std::string& name,
                        const std::string& target, FileRole role) {
    removeLeftovers(folderPrefix, name, LeftoverAge::OlderThanAMinute);
    return replacedFile(target, role);
}

// Regular files of the program's temporary name only, never a folder or a link.
void removeLeftovers(const std::string& folderPrefix, const std::string& name, LeftoverAge age) {
    DIR* dir = opendir(folderOf(folderPrefix).c_str());
    if (dir == nullptr) {
        return;
    }
    const int dirFd = dirfd(dir);
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        struct stat info{};
        if (isTemporaryNameOf(entry->d_name, name) &&
            fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && (age == LeftoverAge::Any || now - info.st_mtime > 60)) {
            unlinkat(dirFd, entry->d_name, 0);
        }
    }
    closedir(dir);
}

// O_TMPFILE, where the kernel and the file system have it. The new file takes
// the target's permissions when there is one (setPermissions), else 0666 less
// the umask, as any newly created file.
bool openUnnamed(const std::string& folderPrefix, NativeFile& file) {
#ifdef O_TMPFILE
    file = open(folderOf(folderPrefix).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return file >= 0;
#else
    (void)folderPrefix;
    (void)file;
    return false;
#endif
}

// Through /proc/self/fd, which any user may link from; without /proc, through
// the descriptor itself, which only a privileged process may.
LinkOutcome linkUnnamed(NativeFile file, const std::string& path) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, file).ptr;
    const std::string self = "/proc/self/fd/" + std::string(digits, end);
    int rc = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    if (rc != 0 && errno == ENOENT) {
        rc = linkat(file, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    }
    if (rc == 0) {
        return LinkOutcome::Linked;
    }
    return errno == EEXIST ? LinkOutcome::NameTaken : LinkOutcome::Failed;
}

// A hidden name in the same folder: "." name "." and six letters or digits.
std::string temporaryName(const std::string& folderPrefix, const std::string& name) {
    return folderPrefix + "." + name + "." + uniqueSuffix();
}

FileResult createExclusive(const std::string& path, NativeFile& file, bool& taken) {
    file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        taken = errno == EEXIST;
        return failure(errno, FileError::PathNotFound);
    }
    return {};
}

// A setting is left readable and writable by its owner, whatever the old file
// or the umask would give, so that the next start can read it.
FileResult setPermissions(NativeFile file, std::optional<unsigned> mode, FileRole role) {
    if (role == FileRole::Setting) {
        struct stat made{};
        if (!mode && fstat(file, &made) == 0) {
            mode = made.st_mode & 07777;
        }
        mode = mode.value_or(0) | S_IRUSR | S_IWUSR;
    }
    if (mode && fchmod(file, static_cast<mode_t>(*mode)) != 0) {
        // The file is not replaced by one with other permissions.
        return failure(errno, FileError::AccessDenied);
    }
    return {};
}

FileResult flush(NativeFile file) {
    if (fsync(file) != 0) {
        return failure(errno, FileError::Other);
    }
    return {};
}

// EINTR still closes the descriptor on Linux, after the fsync.
FileResult closeFile(NativeFile file) {
    if (close(file) != 0 && errno != EINTR) {
        return failure(errno, FileError::Other);
    }
    return {};
}

FileResult replaceWith(const std::string& temp, const std::string& target) {
    if (rename(temp.c_str(), target.c_str()) != 0) {
        return failure(errno, FileError::PathNotFound);
    }
    return {};
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

bool textFilesAreUtf8() {
    return true;
}

} // namespace file_save

std::string toSystemEncoding(std::string_view utf8) {
    return std::string(utf8);
}

std::string fromSystemEncoding(std::string_view bytes) {
    return std::string(bytes);
}

} // namespace gradix
