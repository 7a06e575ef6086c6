// SPDX-License-Identifier: MIT
#include "win/clipboard_owner.h"

#include <string>

namespace gradix::win {

namespace {

bool openClipboard(HWND window) {
    // Another program may hold the clipboard for a moment (a clipboard
    // manager reading the last offer): a few tries before giving up.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(window))
            return true;
        Sleep(10);
    }
    return false;
}

} // namespace

bool ClipboardOwner::offer(const ReportText& text) {
    if (!openClipboard(window_))
        return false;
    bool taken = EmptyClipboard() != 0;
    if (taken) {
        // EmptyClipboard sent WM_DESTROYCLIPBOARD for the last offer already.
        offered_ = text;
        offering_ = true;
        SetClipboardData(CF_UNICODETEXT, nullptr);
    }
    CloseClipboard();
    return taken;
}

HGLOBAL ClipboardOwner::render(const ReportText& text) {
    std::string bytes(text.size(), '\0');
    text.copyTo(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const int units =
        size == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(units) + 1) * sizeof(wchar_t));
    if (memory == nullptr)
        return nullptr;
    auto* out = static_cast<wchar_t*>(GlobalLock(memory));
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, out, units);
    out[units] = L'\0';
    GlobalUnlock(memory);
    return memory;
}

bool ClipboardOwner::handle(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_RENDERFORMAT:
        // Within this message the clipboard is open for us already.
        if (wParam == CF_UNICODETEXT && offering_) {
            if (HGLOBAL memory = render(offered_))
                if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
                    GlobalFree(memory);
        }
        return true;
    case WM_RENDERALLFORMATS:
        // The window goes: the text stays on the clipboard once made.
        if (offering_ && OpenClipboard(window_)) {
            if (GetClipboardOwner() == window_)
                if (HGLOBAL memory = render(offered_))
                    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
                        GlobalFree(memory);
            CloseClipboard();
        }
        return true;
    case WM_DESTROYCLIPBOARD:
        offered_ = ReportText();
        offering_ = false;
        return true;
    default:
        return false;
    }
}

} // namespace gradix::win
