// SPDX-License-Identifier: MIT
#include "win/ui/painted_static.h"

#include "win/ui/gdi.h"

#include <commctrl.h>
#include <windowsx.h>

namespace gradix::win::detail {

namespace {

// Turns a system Static into a control drawn and clicked through a PaintedStatic object.
// createPaintedStatic attaches the object as a window property and installs the subclass
// procedure, which looks it up on every message, offers it the message first and then does the
// common work. Painting goes through an off-screen bitmap that the object fills. From a successful
// creation on, the window owns the object, and WM_NCDESTROY deletes it.
constexpr wchar_t stateProperty[] = L"GradixPaintedStatic";
// Together with the procedure this identifies the subclass, so installing and removing must use
// the same value.
constexpr UINT_PTR subclassId = 1;

void paintBuffered(HWND control, HDC target, PaintedStatic& state) {
    RECT client{};
    GetClientRect(control, &client);
    const SIZE size{client.right, client.bottom};
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // Drawn into a bitmap first and copied in one go, so no half-drawn
    // control ever shows (the background is never erased on its own).
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const ScopedBitmap buffer(CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const ScopedMemoryDC dc(target);
    if (!buffer || !dc || !bits)
        return;
    // Declared after the bitmap and the context, so it is undone first and the bitmap is free of
    // the context when deleted.
    const ScopedSelect selected(dc, buffer);
    // The parent decides the background, as it does for its own Static
    // controls; the font it may select stays ours to choose.
    const HWND parent = GetParent(control);
    // The brush remains the parent's and is not deleted here. The parent may also set colours on
    // this context, which is the one the control then draws with.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(HDC(dc)),
                                                       reinterpret_cast<LPARAM>(control)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
    // GDI may queue its drawing. The fill must have reached the bitmap before paint touches the
    // pixels directly, or it could land on top of them.
    GdiFlush();
    state.paint(control, dc, static_cast<std::uint32_t*>(bits), size);
    GdiFlush();
    BitBlt(target, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
}

LRESULT CALLBACK subclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR) {
    // Without the property, as after WM_NCDESTROY has removed it, messages go on to the Static
    // untouched.
    auto* state = static_cast<PaintedStatic*>(GetPropW(control, stateProperty));
    if (!state)
        return DefSubclassProc(control, message, wParam, lParam);
    if (LRESULT result = 0; state->handle(control, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const ScopedPaint paint(control);
        paintBuffered(control, paint, *state);
        return 0;
    }
    case WM_PRINTCLIENT:
        // The caller supplies the context here, so there is no BeginPaint.
        paintBuffered(control, reinterpret_cast<HDC>(wParam), *state);
        return 0;
    // The window text is the accessible name only: an SS_BITMAP Static would
    // take it for the name of a bitmap resource.
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefWindowProcW(control, message, wParam, lParam);
    case WM_NCHITTEST:
        // Counts every point as client area, so the mouse messages and the pointer below come to
        // this control and not to the parent.
        return HTCLIENT;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(state->cursor(control));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // the class takes double clicks: the second press is one too
        state->pressed = true;
        // With the capture, the release is reported here even when the pointer has left the
        // control, so a press dragged outside ends without a click.
        SetCapture(control);
        return 0;
    case WM_LBUTTONUP: {
        if (!state->pressed)
            return 0;
        // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED back to this
        // procedure.
        state->pressed = false;
        ReleaseCapture();
        RECT client{};
        GetClientRect(control, &client);
        // The coordinates are signed: under capture a release left of or above the control gives
        // negative values.
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&client, at)) {
            const int id = GetDlgCtrlID(control);
            // Comes last, with the state not used afterwards, since the parent may do anything in
            // its handler, even destroy this control.
            SendMessageW(GetParent(control), WM_COMMAND,
                         MAKEWPARAM(static_cast<WORD>(id), STN_CLICKED),
                         reinterpret_cast<LPARAM>(control));
        }
        return 0;
    }
    // Another window took the capture, so the press is given up and a later release does not
    // click.
    case WM_CAPTURECHANGED:
        state->pressed = false;
        return 0;
    case WM_DESTROY:
        // The tip is a popup owned by the top-level window and would otherwise outlive this
        // control.
        if (state->toolTip)
            DestroyWindow(state->toolTip);
        state->toolTip = nullptr;
        break;
    case WM_NCDESTROY:
        // The last message a window gets. The property goes before the object is deleted, so no
        // lookup can find a dead pointer.
        RemovePropW(control, stateProperty);
        RemoveWindowSubclass(control, subclassProcedure, subclassId);
        delete state;
        return DefSubclassProc(control, message, wParam, lParam);
    default:
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

HWND createPaintedStatic(HWND parent, int id, const RECT& devicePixels, DWORD style,
                         const std::wstring& text, std::unique_ptr<PaintedStatic> state) {
    // Created without a text: the text is set past the Static's own handling.
    const HWND control = CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY | style, devicePixels.left,
        devicePixels.top, devicePixels.right - devicePixels.left,
        devicePixels.bottom - devicePixels.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!control)
        return nullptr;
    // The property only borrows the pointer. If either step fails, the unique_ptr still owns the
    // object and deletes it on return.
    if (!SetPropW(control, stateProperty, state.get()) ||
        !SetWindowSubclass(control, subclassProcedure, subclassId, 0)) {
        RemovePropW(control, stateProperty);
        DestroyWindow(control);
        return nullptr;
    }
    state.release(); // WM_NCDESTROY deletes it
    // Must follow the subclassing, so that WM_SETTEXT is answered there and not by the Static.
    SetWindowTextW(control, text.c_str());
    // A picture Static sizes itself to its bitmap; this one keeps its place.
    SetWindowPos(control, nullptr, devicePixels.left, devicePixels.top,
                 devicePixels.right - devicePixels.left, devicePixels.bottom - devicePixels.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(control, nullptr, FALSE);
    return control;
}

PaintedStatic* paintedStatic(HWND control) {
    return control ? static_cast<PaintedStatic*>(GetPropW(control, stateProperty)) : nullptr;
}

void setToolTip(HWND control, const std::wstring& text) {
    PaintedStatic* state = paintedStatic(control);
    if (!state)
        return;
    // The parent and the control's handle together identify the tool, so the update finds what the
    // first call added. TTF_SUBCLASS lets the tip watch the control's mouse messages itself.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    if (text.empty()) {
        if (state->toolTip)
            DestroyWindow(state->toolTip);
        state->toolTip = nullptr;
        return;
    }
    if (state->toolTip) {
        SendMessageW(state->toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
    // TTS_NOPREFIX keeps an ampersand; the blanks at the ends stay as written.
    state->toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                     GetAncestor(control, GA_ROOT), nullptr, nullptr, nullptr);
    // If creation failed, toolTip stays null and the next call with a text tries again.
    if (state->toolTip)
        SendMessageW(state->toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace gradix::win::detail
