// SPDX-License-Identifier: MIT
#include "win/ui/about_window.h"

#include "contact_settings.h" // generated in the build tree
#include "form/form1_layout.h"
#include "i18n/interface_texts.h"
#include "win/ui/bitmap_resource.h"
#include "win/ui/dpi.h"
#include "win/ui/link_control.h"
#include "win/ui/painted_static.h"
#include "win/ui/resources.h"
#include "win/ui/wide_text.h"

#include <algorithm>
#include <memory>
#include <string>

namespace gradix::win {

namespace {

// Keeps at most one about window for the program: a small captioned window whose one control is a
// framed portrait that opens the contact site when clicked. showAboutWindow either brings the open
// window forward or builds a new one, with an About record passed through CreateWindowExW and kept
// in the window's user data. The window procedure finds the record there on each message and
// deletes it on the last one. The pointer current leads later calls to the open window and is
// cleared when destruction begins. Size, icons and picture all pass through applyDpi, at creation
// and on each DPI change.
constexpr wchar_t aboutClassName[] = L"GradixAbout";
constexpr int picture2Id = 2;
// A caption with the close button alone, and no sizing border; a tool window
// has no task-bar button.
constexpr DWORD aboutStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD aboutExStyle = WS_EX_TOOLWINDOW;

// Picture2: the portrait from the top-left of a sunken panel's inner area,
// cut off where the panel ends (it is wider than the inner area by three
// pixels). The portrait grows with the DPI like the rest of the window.
class Portrait final : public detail::PaintedStatic {
public:
    // The edge rectangle shrinks as the frame is drawn, so what is left of it afterwards serves as
    // both the clip area and the portrait's origin.
    void paint(HWND control, HDC dc, std::uint32_t*, SIZE size) override {
        const UINT dpi = windowDpi(control);
        RECT edge{0, 0, size.cx, size.cy};
        // The two lines of a sunken edge, each as wide as a pixel at 96 dpi.
        const int line = std::max(1, scaled(picture2BorderPixels, dpi) / 2);
        // The outer lines come first, then the inner ones, each pass moving in by one pixel. If
        // line is 2, four passes run and the inner area begins 4 pixels from every side.
        for (const UINT part : {BDR_SUNKENOUTER, BDR_SUNKENINNER}) {
            for (int i = 0; i < line; ++i) {
                DrawEdge(dc, &edge, part, BF_RECT);
                InflateRect(&edge, -1, -1);
            }
        }
        const detail::BitmapResource portrait = detail::bitmapResource(IDB_PORTRAIT);
        // Without the bitmap the control still shows its empty sunken frame.
        if (!portrait.info)
            return;
        // SelectClipRgn works on a copy of the region, so the handle can be deleted at once,
        // before the drawing that it limits.
        const HRGN inner = CreateRectRgnIndirect(&edge);
        SelectClipRgn(dc, inner);
        DeleteObject(inner);
        // Whole multiples keep the pixels square; others are smoothed.
        SetStretchBltMode(dc, dpi % 96 == 0 ? COLORONCOLOR : HALFTONE);
        // Windows asks for the brush origin to be set again after HALFTONE is chosen, or the
        // pattern may be misaligned. At 144 dpi, 144 % 96 is 48, so HALFTONE applies; at 192 dpi
        // the remainder is 0 and COLORONCOLOR does.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, edge.left, edge.top, scaled(portrait.width(), dpi),
                      scaled(portrait.height(), dpi), 0, 0, portrait.width(), portrait.height(),
                      portrait.pixels, portrait.info, DIB_RGB_COLORS, SRCCOPY);
        // Lifts the clip, so that later drawing on this device context is not cut to the inner
        // area.
        SelectClipRgn(dc, nullptr);
    }

    HCURSOR cursor(HWND) override { return LoadCursorW(nullptr, IDC_ARROW); }
};

// State of one about window, reached through GWLP_USERDATA. It lives from just before the window's
// creation until WM_NCDESTROY.
struct About {
    HWND window = nullptr;
    // Used for the starting DPI, the choice of monitor and the check at closing. Windows itself is
    // not told of it: the window is created without an owner.
    HWND owner = nullptr;
    HWND picture2 = nullptr;
    UINT dpi = 96;
    // Both icons belong to this record: applyDpi destroys them when it replaces them, and
    // WM_NCDESTROY destroys the last pair.
    HICON smallIcon = nullptr;
    HICON bigIcon = nullptr;
    std::function<void(const std::string&)> linkFailed;
};

// The one about window of the program (the user-interface thread's).
About* current = nullptr;

using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// AdjustWindowRectExForDpi is there from Windows 10 1607 on.
SIZE outerSize(UINT dpi) {
    RECT frame{0, 0, scaled(pixels(aboutClientWidthTwips), dpi),
               scaled(pixels(aboutClientHeightTwips), dpi)};
    // Looked up once, on the first call, and null where user32 does not export it; the plain
    // AdjustWindowRectEx below then does the work without regard to the DPI.
    static const auto adjustForDpi = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        const FARPROC found = user32 ? GetProcAddress(user32, "AdjustWindowRectExForDpi") : nullptr;
        return reinterpret_cast<AdjustForDpiFunction>(reinterpret_cast<void (*)()>(found));
    }();
    if (!adjustForDpi || !adjustForDpi(&frame, aboutStyle, FALSE, aboutExStyle, dpi))
        AdjustWindowRectEx(&frame, aboutStyle, FALSE, aboutExStyle);
    // The adjusted frame starts at negative coordinates, so the size is the difference of the
    // edges: a frame from -3, -26 to 303, 203 is 306 wide and 229 high.
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Offset and size are scaled separately, so rounding of the position does not change the control's
// size.
RECT picture2Rect(UINT dpi) {
    const PixelRect place = pixels(picture2Place);
    const int left = scaled(place.left, dpi), top = scaled(place.top, dpi);
    return {left, top, left + scaled(place.width, dpi), top + scaled(place.height, dpi)};
}

// Loaded without LR_SHARED, so the caller owns the icon and must destroy it. The result is null if
// loading fails.
HICON programIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_GRADIX),
                                         IMAGE_ICON, size, size, 0));
}

// The icons, Picture2 and the size for the window's DPI.
void applyDpi(About& about, UINT dpi, const RECT* suggested) {
    about.dpi = dpi;
    const HICON smallIcon = programIcon(scaled(16, dpi));
    const HICON bigIcon = programIcon(scaled(32, dpi));
    // The window is given the new icons before the old ones are destroyed, so it does not refer to
    // a destroyed handle in between.
    SendMessageW(about.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    SendMessageW(about.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    if (about.smallIcon)
        DestroyIcon(about.smallIcon);
    if (about.bigIcon)
        DestroyIcon(about.bigIcon);
    about.smallIcon = smallIcon;
    about.bigIcon = bigIcon;

    const RECT place = picture2Rect(dpi);
    SetWindowPos(about.picture2, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE outer = outerSize(dpi);
    // On a DPI change only the position is taken from the suggested rectangle; the size is worked
    // out anew from the client area. Without a suggestion the window stays where it is.
    if (suggested)
        SetWindowPos(about.window, nullptr, suggested->left, suggested->top, outer.cx, outer.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetWindowPos(about.window, nullptr, 0, 0, outer.cx, outer.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame's thickness and the stretch mode depend on the DPI, so the whole picture is drawn
    // again.
    InvalidateRect(about.picture2, nullptr, FALSE);
}

void centreOnMonitor(HWND window, HWND owner) {
    // Without an owner the primary monitor is used.
    const HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                   : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    RECT frame{};
    if (!GetMonitorInfoW(monitor, &info) || !GetWindowRect(window, &frame))
        return;
    const RECT& area = info.rcWork;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // In a work area from 0 to 1920 a window 400 wide starts at 760. One wider than the area would
    // start left of it; the maximum below then keeps its top-left corner, and so the start of its
    // caption, in view.
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(window, nullptr, std::max<int>(area.left, left), std::max<int>(area.top, top), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void openSite(const About& about) {
    const std::string address = std::string("http://") + contact_settings::site;
    if (openAddress(address))
        return;
    // The handler may show a message box, during which this window can close:
    // it gets its own copy.
    const auto linkFailed = about.linkFailed;
    if (linkFailed)
        linkFailed(address);
}

LRESULT CALLBACK aboutProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, hence the checks
    // in the cases below.
    About* about = reinterpret_cast<About*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        about = static_cast<About*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        about->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(about));
        // DefWindowProcW must still see this message: it stores the caption, and its result lets
        // the creation go on.
        break;
    }
    case WM_COMMAND:
        if (about && LOWORD(wParam) == picture2Id && HIWORD(wParam) == STN_CLICKED) {
            openSite(*about);
            return 0;
        }
        break;
    case WM_DPICHANGED:
        if (about) {
            applyDpi(*about, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        break;
    case WM_DESTROY:
        if (about) {
            // Cleared before the record is deleted, so showAboutWindow and aboutWindow no longer
            // hand out a window that is going away.
            if (current == about)
                current = nullptr;
            // The program ends once none of its windows is open: the main
            // window, closed first, left that to this one.
            if (about->owner && !IsWindow(about->owner))
                PostQuitMessage(0);
        }
        break;
    case WM_NCDESTROY:
        if (about) {
            // WM_NCDESTROY is the window's last message, so the record can go here and no sooner.
            // The user data is cleared first, leaving no pointer to freed memory.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            if (about->smallIcon)
                DestroyIcon(about->smallIcon);
            if (about->bigIcon)
                DestroyIcon(about->bigIcon);
            delete about;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerAboutClass() {
    // Registration is tried once; later calls get the same answer, even if it was a failure.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = aboutProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        // A shared icon belongs to the system and must not be destroyed, unlike those from
        // programIcon.
        windowClass.hIcon =
            static_cast<HICON>(LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_GRADIX),
                                          IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour stands in for a brush when given as its index plus one.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        windowClass.lpszClassName = aboutClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

HWND showAboutWindow(HWND owner, bool activate, Language language,
                     std::function<void(const std::string& address)> linkFailed) {
    // An open window keeps its place, owner and language; only the failure handler is replaced.
    // Without activate it is raised and shown but does not take the focus.
    if (current) {
        current->linkFailed = std::move(linkFailed);
        SetWindowPos(current->window, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
        if (activate)
            SetForegroundWindow(current->window);
        return current->window;
    }
    if (!registerAboutClass())
        return nullptr;

    auto about = std::make_unique<About>();
    about->owner = owner;
    about->linkFailed = std::move(linkFailed);
    // The window's own DPI is known only once it exists, so the owner's serves for the first size,
    // and applyDpi corrects it below.
    const UINT guessedDpi = windowDpi(owner);
    const SIZE outer = outerSize(guessedDpi);
    const std::wstring caption = wide(aboutWindowCaption(contact_settings::icq));
    // No owner: the window stays usable on its own, and stays open when the
    // main window closes.
    const HWND window = CreateWindowExW(aboutExStyle, aboutClassName, caption.c_str(), aboutStyle,
                                        CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), about.get());
    if (!window)
        return nullptr;
    About& created = *about.release(); // the window's own from now on (WM_NCDESTROY)
    created.picture2 = detail::createPaintedStatic(
        window, picture2Id, picture2Rect(guessedDpi), SS_BITMAP,
        wide(accessibleName(language, AccessibleName::Portrait)), std::make_unique<Portrait>());
    detail::setToolTip(created.picture2, wide(portraitToolTip));
    // Must come before centring, which reads the window's actual size, and after picture2 is
    // created, which it moves.
    applyDpi(created, windowDpi(window), nullptr);
    centreOnMonitor(window, owner);
    // Set only when the window is complete and before it is shown.
    current = &created;
    ShowWindow(window, activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    if (activate)
        SetForegroundWindow(window);
    return window;
}

// Null when no about window is open, or once its destruction has begun.
HWND aboutWindow() {
    return current ? current->window : nullptr;
}

} // namespace gradix::win
