// SPDX-License-Identifier: MIT
#include "win/ui/link_control.h"

#include "win/ui/dpi.h"
#include "win/ui/gdi.h"
#include "win/ui/painted_static.h"
#include "win/ui/resources.h"
#include "win/ui/wide_text.h"

#include <utility>
#include <vector>

namespace gradix::win {

namespace {

// Blue, red 0 green 0 blue 255, as the form has it.
constexpr COLORREF linkColour = RGB(0, 0, 255);

// The hand picture is 32 pixels at 96 dpi: the same size at every DPI. Made
// once per DPI (a shared cursor would keep its first size) for the program's
// life.
HCURSOR handCursor(UINT dpi) {
    static std::vector<std::pair<UINT, HCURSOR>> made;
    for (const auto& [madeDpi, cursor] : made)
        if (madeDpi == dpi)
            return cursor;
    const int size = scaled(32, dpi);
    auto hand = static_cast<HCURSOR>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_GRADIX_HAND), IMAGE_CURSOR, size, size, 0));
    if (!hand)
        return LoadCursorW(nullptr, IDC_HAND);
    made.emplace_back(dpi, hand);
    return hand;
}

class Link final : public detail::PaintedStatic {
public:
    explicit Link(HFONT linkFont) : font(linkFont) {}

    void paint(HWND control, HDC dc, std::uint32_t*, SIZE size) override {
        const int length = GetWindowTextLengthW(control);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(control, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        RECT box{0, 0, size.cx, size.cy};
        const ScopedSelect selected(dc, font ? static_cast<HGDIOBJ>(font)
                                             : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, linkColour);
        DrawTextW(dc, text.c_str(), length, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }

    HCURSOR cursor(HWND control) override { return handCursor(windowDpi(control)); }

    // The font is the link's to draw with; the Static's procedure never sees it.
    bool handle(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT& result) override {
        if (message == WM_SETFONT) {
            font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam))
                InvalidateRect(control, nullptr, FALSE);
            result = 0;
            return true;
        }
        if (message == WM_GETFONT) {
            result = reinterpret_cast<LRESULT>(font);
            return true;
        }
        return false;
    }

    HFONT font;
};

} // namespace

HWND createLink(HWND parent, int id, const RECT& devicePixels, const std::wstring& text,
                HFONT font) {
    return detail::createPaintedStatic(parent, id, devicePixels, SS_LEFT, text,
                                       std::make_unique<Link>(font));
}

void setLinkToolTip(HWND link, const std::wstring& text) {
    detail::setToolTip(link, text);
}

bool openAddress(const std::string& utf8Address) {
    // shell32 (with shlwapi and shcore behind it) is loaded at the first
    // address opened rather than with the program: most runs open none, and
    // under Wine loading it costs the start-up tens of milliseconds.
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const auto shellExecute = [] {
        const HMODULE shell32 = LoadLibraryW(L"shell32.dll");
        const FARPROC found = shell32 ? GetProcAddress(shell32, "ShellExecuteW") : nullptr;
        // Through void (*)(): a cast between unrelated function types warns.
        return reinterpret_cast<ShellExecuteFunction>(reinterpret_cast<void (*)()>(found));
    }();
    if (shellExecute == nullptr)
        return false;
    const std::wstring address = wide(utf8Address);
    const HINSTANCE result =
        shellExecute(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace gradix::win
