// SPDX-License-Identifier: MIT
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

namespace {

// strerror_r comes in two shapes: XSI returns an int and fills the buffer, GNU
// returns the text (which may not be the buffer). One of these two is used.
[[maybe_unused]] const char* reasonText(int rc, const char* buffer) {
    return rc == 0 ? buffer : "";
}
[[maybe_unused]] const char* reasonText(const char* text, const char*) {
    return text ? text : "";
}

std::string systemReason(int err) {
    char buffer[256] = {};
    std::string text = reasonText(strerror_r(err, buffer, sizeof buffer), buffer);
    if (text.empty()) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, err).ptr;
        text = "error " + std::string(digits, end);
    }
    return text;
}

// `missing` is what ENOENT means to the caller: no file (reading) or no folder
// on the way (writing, where the file itself need not exist).
FileError errorOf(int err, FileError missing) {
    switch (err) {
    case ENOENT:
        return missing;
    case ENOTDIR:
    case ELOOP:
        return FileError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        return FileError::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    default:
        return FileError::Other;
    }
}

FileResult failure(int err, FileError missing) {
    return {errorOf(err, missing), systemReason(err)};
}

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

// Creates the folder `folder` and the one above it when missing (mode 0700: the
// user's own), but nothing higher up: the folder above those must exist. So a
// configuration base may be made in the home folder, never the home folder.
FileResult makeFolders(const std::string& folder) {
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
        struct stat info {};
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

// After a rename the folder entry itself has to reach the disk; a failure here
// leaves the new file in place, so it is not reported.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

FileResult writeAll(int fd, std::string_view bytes) {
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

} // namespace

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
    struct stat info {};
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

namespace {

// The program's temporary name for the file `name`: a hidden name in the same
// folder, "." name "." and six letters or digits.
std::string temporaryName(const std::string& folderPrefix, const std::string& name) {
    return folderPrefix + "." + name + "." + uniqueSuffix();
}

bool isTemporaryNameOf(std::string_view entry, std::string_view name) {
    constexpr std::size_t suffixLength = 6;
    if (entry.size() != name.size() + 2 + suffixLength || entry.front() != '.' ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.') {
        return false;
    }
    return std::all_of(entry.end() - suffixLength, entry.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Removes what an interrupted save of `name` left in `folder`: files of the
// program's temporary name that are older than a minute (a younger one may be
// a save in progress elsewhere). A failure changes nothing and is not reported.
void removeLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const int dirFd = dirfd(dir);
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        if (isTemporaryNameOf(entry->d_name, name) &&
            fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && now - info.st_mtime > 60) {
            unlinkat(dirFd, entry->d_name, 0);
        }
    }
    closedir(dir);
}

// An unnamed file in `folder` to be written, or -1 where the kernel or the file
// system has none.
int openUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Gives the unnamed file `fd` the name `path`: through /proc/self/fd, which any
// user may link from; without /proc, through the descriptor itself, which only a
// privileged process may.
int linkUnnamed(int fd, const std::string& path) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, fd).ptr;
    const std::string self = "/proc/self/fd/" + std::string(digits, end);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != ENOENT) {
        return -1;
    }
    return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
}

// Gives the new file its permissions (when the file it replaces had some),
// writes the pieces one after another and forces them to the disk. A setting
// is left readable and writable by its owner, whatever the old file or the
// umask would give, so that the next start can read it.
FileResult fillAndSync(int fd, std::initializer_list<std::string_view> pieces,
                       std::optional<mode_t> mode, FileRole role) {
    if (role == FileRole::Setting) {
        struct stat made {};
        if (!mode && fstat(fd, &made) == 0) {
            mode = made.st_mode & 07777;
        }
        mode = mode.value_or(0) | S_IRUSR | S_IWUSR;
    }
    if (mode && fchmod(fd, *mode) != 0) {
        // The file is not replaced by one with other permissions.
        return failure(errno, FileError::AccessDenied);
    }
    for (const std::string_view piece : pieces) {
        if (FileResult written = writeAll(fd, piece); !written) {
            return written;
        }
    }
    if (fsync(fd) != 0) {
        return failure(errno, FileError::Other);
    }
    return {};
}

// The folder part of a path, with its closing slash; "" for a bare name.
std::string folderPrefixOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links at the last step of `path` (the kernel follows those on
// the way), so that the file they lead to is the one replaced and the links stay.
// A dangling link leads to the file it names, which the write then creates.
FileResult followLinks(std::string& path) {
    for (int hops = 0;; ++hops) {
        struct stat info {};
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
            text.insert(0, folderPrefixOf(path));
        }
        path = std::move(text);
    }
}

// The permissions the new file takes: those of the file it replaces, which the
// user must be allowed to write (a read-only report is theirs to keep, and is
// refused, not replaced); nothing when there is no file to replace. A setting
// is the program's own and is replaced whatever its permissions.
struct Replaced {
    FileResult status;
    std::optional<mode_t> mode;
};

Replaced replacedFile(const std::string& target, FileRole role) {
    struct stat old {};
    if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return {}; // nothing there, or something the rename refuses or replaces
    }
    if (role == FileRole::Setting) {
        return {{}, old.st_mode & 07777};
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

FileResult writePiecesAtomically(std::string_view path,
                                 std::initializer_list<std::string_view> pieces, FileRole role) {
    if (path.empty()) {
        return {FileError::EmptyPath, "empty path"};
    }
    if (!usablePath(path)) {
        return failure(ENOENT, FileError::PathNotFound);
    }
    std::string target(path);
    if (FileResult followed = followLinks(target); !followed) {
        return followed;
    }
    const std::string folderPrefix = folderPrefixOf(target);
    const std::string name = target.substr(folderPrefix.size());
    const std::string folder = folderPrefix.empty() ? "." : folderPrefix;
    if (name.empty()) {
        return failure(EISDIR, FileError::PathNotFound); // "folder/" names no file
    }
    if (role == FileRole::Setting) {
        if (FileResult made = makeFolders(folder); !made) {
            return made;
        }
    }

    removeLeftovers(folder, name);
    const Replaced replaced = replacedFile(target, role);
    if (!replaced.status) {
        return replaced.status;
    }

    // The new file takes the target's permissions when there is one, else 0666
    // less the umask, as any newly created file. It is written unnamed where the
    // file system allows, so that a crash leaves nothing behind; a name is given
    // only once it is complete and on the disk. Where an unnamed file cannot be
    // made or named, a named one is written instead, whose open then reports
    // what is really wrong.
    FileResult result;
    std::string temp;
    int fd = openUnnamed(folder);
    if (fd >= 0) {
        result = fillAndSync(fd, pieces, replaced.mode, role);
        // A link cannot replace a file: the complete file is linked under a
        // temporary name of its own, which the rename then puts in the target's place.
        for (int attempt = 0; result && temp.empty() && attempt <= 100; ++attempt) {
            const std::string candidate = temporaryName(folderPrefix, name);
            if (linkUnnamed(fd, candidate) == 0) {
                temp = candidate;
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (result && temp.empty()) {
            close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        for (int attempt = 0; fd < 0; ++attempt) {
            temp = temporaryName(folderPrefix, name);
            fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || attempt == 100)) {
                return failure(errno, FileError::PathNotFound);
            }
        }
        result = fillAndSync(fd, pieces, replaced.mode, role);
    }
    // A failed close can be the first report of a failed write (network file
    // systems); EINTR still closes the descriptor on Linux, after the fsync above.
    if (close(fd) != 0 && errno != EINTR && result) {
        result = failure(errno, FileError::Other);
    }
    if (result && rename(temp.c_str(), target.c_str()) != 0) {
        result = failure(errno, FileError::PathNotFound);
    }
    if (!result) {
        if (!temp.empty()) {
            unlink(temp.c_str());
        }
        return result;
    }
    syncFolder(folder);
    return {};
}

} // namespace

FileResult writeWholeFileAtomically(std::string_view path, std::string_view bytes, FileRole role) {
    return writePiecesAtomically(path, {bytes}, role);
}

// UTF-8 is this system's encoding of text files: the pieces go out as they are.
FileResult writeTextFileAtomically(std::string_view path,
                                   std::initializer_list<std::string_view> utf8Pieces) {
    return writePiecesAtomically(path, utf8Pieces, FileRole::Document);
}

std::string toSystemEncoding(std::string_view utf8) {
    return std::string(utf8);
}

std::string fromSystemEncoding(std::string_view bytes) {
    return std::string(bytes);
}

} // namespace gradix
