// SPDX-License-Identifier: MIT
#pragma once

// Owners of GDI objects and device contexts: each is released once, when its
// owner goes out of scope, on every path.

#include <utility>
#include <windows.h>

namespace gradix::win {

// Ties each GDI handle to a scope and gives it back with the call that matches how it was
// obtained. Objects can be moved from owner to owner; the device context and selection guards can
// be neither copied nor moved. Locals are destroyed in reverse order, so declare a ScopedSelect
// after its object and context: the old object is then selected back before either is deleted, as
// GDI needs.
template <typename Handle> class ScopedGdiObject {
public:
    ScopedGdiObject() = default;
    explicit ScopedGdiObject(Handle handle) : handle_(handle) {}
    ScopedGdiObject(ScopedGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ScopedGdiObject& operator=(ScopedGdiObject&& other) noexcept {
        // Emptying the source first keeps a self-move harmless: the handle is taken out, nothing
        // is deleted, and it is stored again.
        reset(std::exchange(other.handle_, {}));
        return *this;
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
    ~ScopedGdiObject() { reset(); }

    // Deletes the held object before taking the new one, so the argument must not be the handle
    // already held.
    void reset(Handle handle = nullptr) {
        if (handle_)
            DeleteObject(handle_);
        handle_ = handle;
    }
    Handle get() const { return handle_; }
    operator Handle() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    Handle handle_ = nullptr;
};

using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;

// GetDC / ReleaseDC.
class ScopedGetDC {
public:
    // The window is kept because ReleaseDC needs the same one; null stands for the screen.
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    ~ScopedGetDC() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// CreateCompatibleDC / DeleteDC.
class ScopedMemoryDC {
public:
    explicit ScopedMemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ScopedMemoryDC(const ScopedMemoryDC&) = delete;
    ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;
    ~ScopedMemoryDC() {
        if (dc_)
            DeleteDC(dc_);
    }
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

// BeginPaint / EndPaint.
class ScopedPaint {
public:
    // BeginPaint also validates the update region, without which WM_PAINT would keep coming.
    // EndPaint needs the same structure back.
    explicit ScopedPaint(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    ~ScopedPaint() { EndPaint(window_, &paint_); }
    operator HDC() const { return dc_; }
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// SelectObject, and the previous object back at the end of the scope.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() {
        // After a failed selection there is no previous object to restore.
        if (previous_ && previous_ != HGDI_ERROR)
            SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace gradix::win
