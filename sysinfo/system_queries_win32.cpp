// SPDX-License-Identifier: MIT
#include "sysinfo/system_queries.h"
#include "sysinfo/text_encoding.h"
#include "sysinfo/windows_api.h"

#include <cstring>

namespace gradix {

namespace {

// The name buffer of the user-name query: 255 8-bit characters, NUL included.
constexpr DWORD userNameBufferSize = 255;

} // namespace

bool isNtFamily() {
    // The record of the 8-bit call, without the service-pack fields of the EX form.
    static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA is a 148-byte record");
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    // A failed call leaves the record cleared, so the platform id reads 0.
#ifdef _MSC_VER
#pragma warning(suppress : 4996) // GetVersionExA is deprecated, yet still answers this
#endif
    GetVersionExA(&info);
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

std::string userName() {
    char buffer[userNameBufferSize];
    std::memset(buffer, ' ', sizeof buffer);
    DWORD length = userNameBufferSize;
    if (WNetGetUserA(nullptr, buffer, &length) != NO_ERROR) {
        return {};
    }
    const void* nul = std::memchr(buffer, '\0', sizeof buffer);
    if (nul == nullptr) {
        return {}; // no terminated name in the buffer
    }
    const auto size = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer);
    return fromSystemEncoding(std::string_view(buffer, size));
}

bool folderExists(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string ansi = toSystemEncoding(path);
    if (ansi.empty()) {
        return false;
    }
    // An empty floppy or card drive would otherwise ask the user to insert a disk;
    // here it simply counts as a folder that does not exist.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(ansi.c_str(), &found);
    SetErrorMode(oldMode);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

} // namespace gradix
