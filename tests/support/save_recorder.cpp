// SPDX-License-Identifier: MIT
// A recorder of the system calls a save makes, for tests. Loaded with
// LD_PRELOAD, it appends a line per call of write, pwrite, writev, fsync,
// fdatasync, link, linkat, rename, renameat and renameat2 to the file named by
// $GRADIX_CALL_LOG, saying which file or folder a descriptor is:
//   write file 2049:1234   (st_dev:st_ino of a regular file)
//   fsync folder 2049:1200 (a folder's)
//   write other            (a pipe, a terminal...)
//   link /proc/self/fd/3 /tmp/x/.gradix.txt.ab12cd
//   rename /tmp/x/.gradix.txt.ab12cd /tmp/x/gradix.txt
// With $GRADIX_HOLD_RENAME=N each rename waits N seconds once logged, so that a
// test can kill the save between the link and the rename.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The log's descriptor, opened at the first call. The log is written with the
// system call itself, so that its own writes are not recorded.
int logFd() {
    static const int fd = [] {
        const char* path = std::getenv("GRADIX_CALL_LOG");
        if (path == nullptr || *path == '\0') {
            return -1;
        }
        return static_cast<int>(
            syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    }();
    return fd;
}

// One line of up to two words after the call's name; errno stays as it was.
void record(const char* call, const char* first, const char* second = nullptr) {
    const int saved = errno;
    char line[2 * PATH_MAX + 64];
    const int length = second == nullptr
                           ? std::snprintf(line, sizeof line, "%s %s\n", call, first)
                           : std::snprintf(line, sizeof line, "%s %s %s\n", call, first, second);
    if (logFd() >= 0 && length > 0) {
        const auto size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
        syscall(SYS_write, logFd(), line, size);
    }
    errno = saved;
}

void recordFd(const char* call, int fd) {
    const int saved = errno;
    struct stat info{};
    char what[64] = "other";
    if (fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
        std::snprintf(what, sizeof what, "%s %llu:%llu", S_ISDIR(info.st_mode) ? "folder" : "file",
                      static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino));
    }
    errno = saved;
    record(call, what);
}

// Holds a rename for $GRADIX_HOLD_RENAME seconds (none when unset); a signal
// cuts the sleep short, and the rest is slept all the same.
void holdRename() {
    const char* text = std::getenv("GRADIX_HOLD_RENAME");
    long seconds = 0;
    if (text != nullptr) {
        std::from_chars(text, text + std::strlen(text), seconds);
    }
    const int saved = errno;
    timespec left{seconds, 0};
    while (seconds > 0 && nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = saved;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    recordFd("write", fd);
    return real(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    recordFd("write", fd);
    return real(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    recordFd("write", fd);
    return real(fd, bytes, count, offset);
}

ssize_t writev(int fd, const iovec* pieces, int count) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int)>("writev");
    recordFd("write", fd);
    return real(fd, pieces, count);
}

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    recordFd("fsync", fd);
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    recordFd("fsync", fd);
    return real(fd);
}

int link(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("link");
    record("link", from, to);
    return real(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    record("link", *from == '\0' ? "(descriptor)" : from, to);
    return real(fromFolder, from, toFolder, to, flags);
}

int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    record("rename", from, to);
    holdRename();
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    record("rename", from, to);
    holdRename();
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    record("rename", from, to);
    holdRename();
    return real(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
