// SPDX-License-Identifier: MIT
#include "sysinfo/file_claim.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gradix {

bool FileClaim::claim(std::string_view path) {
    const std::string folder = folderOfPath(path);
    if (handle_ >= 0 && folder == folder_)
        return true;
    release();
    // Close-on-exec: a program started from here (a mail program for a link)
    // must not keep the claim after this one ends.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    int locked = 0;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        close(fd);
        return !heldElsewhere;
    }
    handle_ = fd;
    folder_ = folder;
    return true;
}

void FileClaim::release() {
    if (handle_ >= 0)
        close(static_cast<int>(handle_)); // closing the only descriptor ends the lock
    handle_ = -1;
    folder_.clear();
}

} // namespace gradix
