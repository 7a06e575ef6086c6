// SPDX-License-Identifier: MIT
#include "sysinfo/file_claim.h"

namespace gradix {

std::string folderOfPath(std::string_view path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("\\/");
#else
    const std::size_t slash = path.rfind('/');
#endif
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return std::string(path.substr(0, 1)); // the root
    // The separator is cut off too: "/srv/a.txt" gives "/srv".
    return std::string(path.substr(0, slash));
}

FileClaim::~FileClaim() {
    // Without a claim this closes nothing, since release() tests handle_ first.
    release();
}

} // namespace gradix
