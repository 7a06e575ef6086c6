// SPDX-License-Identifier: MIT
#include "win/ui/bitmap_resource.h"

#include <cstdlib>

namespace gradix::win::detail {

// Hands out a bitmap resource as pointers into the program's own loaded image, and yields an empty
// result when it is missing, too short or in another format.
int BitmapResource::height() const {
    return info ? std::abs(static_cast<int>(info->bmiHeader.biHeight)) : 0;
}

BitmapResource bitmapResource(int id) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found =
        FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2)); // RT_BITMAP
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // The size is tested before any header field is read.
    if (!data || SizeofResource(module, found) < sizeof(BITMAPINFOHEADER))
        return {};
    const auto* info = static_cast<const BITMAPINFO*>(data);
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The pictures are uncompressed 24- or 32-bit bitmaps without a palette.
    if (header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32))
        return {};
    // With no palette, the pixels begin right after the header: at byte 40 for a biSize of 40.
    return {info, static_cast<const char*>(data) + header.biSize};
}

} // namespace gradix::win::detail
