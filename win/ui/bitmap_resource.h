// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

namespace gradix::win::detail {

// A BITMAP resource of this program as the resource data holds it: header and
// pixels, with no GDI object made. Empty (header nullptr) when it is missing.
// The data lives as long as the program.
struct BitmapResource {
    const BITMAPINFO* info = nullptr;
    const void* pixels = nullptr;
    int width() const { return info ? static_cast<int>(info->bmiHeader.biWidth) : 0; }
    // Positive also for a top-down bitmap.
    int height() const;
    bool bottomUp() const { return info && info->bmiHeader.biHeight > 0; }
};

BitmapResource bitmapResource(int id);

} // namespace gradix::win::detail
