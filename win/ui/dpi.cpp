// SPDX-License-Identifier: MIT
#include "win/ui/dpi.h"

#include "win/ui/gdi.h"

#include <cmath>
#include <string>

namespace gradix::win {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looks the function up on the first call and keeps the answer, a null one too, so an older system
// is asked once and windowDpi then takes its fallback.
GetDpiForWindowFunction getDpiForWindow() {
    static const auto function = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        const FARPROC found = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        // Through void (*)(): a cast between unrelated function types warns.
        return reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(found));
    }();
    return function;
}

} // namespace

UINT windowDpi(HWND window) {
    if (const GetDpiForWindowFunction function = getDpiForWindow(); function && window) {
        if (const UINT dpi = function(window); dpi != 0)
            return dpi;
    }
    // Reached when the function is absent, the window is null or the answer was 0. A null window
    // gives the whole screen's context.
    const ScopedGetDC dc(window);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

HFONT createFont(const FormFont& font, UINT dpi) {
    LOGFONTW logFont{};
    // A negative height asks for the character height, not the taller cell: 9 points at 96 dpi
    // give -12, at 144 dpi -18.
    logFont.lfHeight = -static_cast<LONG>(std::lround(font.points * dpi / 72.0));
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // The families are ASCII names; one longer than LOGFONT holds is cut.
    const std::size_t length = std::min(font.family.size(), std::size(logFont.lfFaceName) - 1);
    // At most 31 characters are copied, so the zeroed structure keeps its terminator.
    for (std::size_t i = 0; i < length; ++i)
        logFont.lfFaceName[i] = static_cast<wchar_t>(static_cast<unsigned char>(font.family[i]));
    return CreateFontIndirectW(&logFont);
}

} // namespace gradix::win
