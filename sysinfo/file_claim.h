// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gradix {

// Which running Gradix writes a report file. Every instance rewrites the whole
// file from its own memory, so two instances writing one file in turn would
// each drop the other's lines from it; only the process holding the claim
// writes. The claim is held on the file's folder, not on the file, because
// every save replaces the file with a new one. It is released when its object
// goes or the process ends, however it ends (a kill or a crash included), and
// is not passed to programs started from this one.
//
// On POSIX the claim is an advisory lock (flock) on the folder; on Windows a
// named mutex for the folder's path in the user's session.
class FileClaim {
public:
    FileClaim() = default;
    ~FileClaim();
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

    // Claims the file at `path` for this process unless another claim holds
    // it; true when this object holds it (from then on, while the path stays
    // the same). Also true where no claim can be made (the folder cannot be
    // opened, or its file system has no locks): the save then meets the real
    // problem, if there is one, itself.
    bool claim(std::string_view path);
    // Whether this object holds a claim: false also after claim() found no way
    // to make one, when its true says only that nothing stands in the way.
    bool held() const { return handle_ != -1; }

private:
    void release();

    std::string folder_;        // the folder claimed; "" while nothing is held
    std::intptr_t handle_ = -1; // the lock's descriptor or handle
};

// The folder part of a file path ("." for a bare name), by either separator
// where the system has two.
std::string folderOfPath(std::string_view path);

} // namespace gradix
