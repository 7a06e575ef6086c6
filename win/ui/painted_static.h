// SPDX-License-Identifier: MIT
#pragma once

// The face, the links and the portrait are Static controls that this program
// paints itself: the system's Static class gives them what a screen reader
// expects (its window text as the name; a picture's role for SS_BITMAP), and
// a subclass does the drawing, the pointer and the click.

#include <cstdint>
#include <memory>
#include <string>
#include <windows.h>

namespace gradix::win::detail {

class PaintedStatic {
public:
    virtual ~PaintedStatic() = default;
    // Draws the control into `dc`, a 32-bit top-down bitmap of the client
    // size already filled with the parent's background; `pixels` are its bits.
    virtual void paint(HWND control, HDC dc, std::uint32_t* pixels, SIZE size) = 0;
    virtual HCURSOR cursor(HWND control) = 0;
    // A message of the control's own, answered in `result`; false leaves it to
    // the common handling.
    virtual bool handle(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }

    HWND toolTip = nullptr;
    bool pressed = false;
};

// A child control of the Static class with `style` (SS_BITMAP for a picture,
// SS_LEFT for a text) and `text` as its window text. A click (the left button
// pressed and released inside) sends WM_COMMAND with STN_CLICKED and the id to
// the parent.
HWND createPaintedStatic(HWND parent, int id, const RECT& devicePixels, DWORD style,
                         const std::wstring& text, std::unique_ptr<PaintedStatic> state);

// The state of a control made by createPaintedStatic, or nullptr.
PaintedStatic* paintedStatic(HWND control);

// A tool tip shown while the pointer rests on `control`; an empty text drops it.
void setToolTip(HWND control, const std::wstring& text);

} // namespace gradix::win::detail
