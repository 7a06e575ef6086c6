// SPDX-License-Identifier: MIT
#include "sysinfo/file_claim.h"
#include "sysinfo/windows_api.h"

#include <cstdint>

namespace gradix {

namespace {

// A mutex name for the folder: names are case-sensitive and may not hold a
// backslash, paths are neither, so the name carries a hash of the path with
// its ASCII letters in one case (FNV-1a, 64 bits).
std::string mutexName(const std::string& folder) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : folder) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c == '/')
            c = '\\';
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    std::string name = "Gradix report ";
    for (int shift = 60; shift >= 0; shift -= 4)
        name += "0123456789abcdef"[(hash >> shift) & 0xF];
    return name;
}

} // namespace

bool FileClaim::claim(std::string_view path) {
    std::string folder = folderOfPath(path);
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (handle_ != -1 && folder == folder_)
        return true;
    release();
    // Not inherited by programs started from here (no security attributes).
    HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName(folder).c_str());
    if (mutex == nullptr)
        return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
    folder_ = std::move(folder);
    return true;
}

void FileClaim::release() {
    if (handle_ != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
    folder_.clear();
}

} // namespace gradix
