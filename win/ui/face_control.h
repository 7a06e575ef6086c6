// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <windows.h>

namespace gradix::win {

// Image1: the face's eleven frames on one control, starting at frame 0. It
// paints the current frame's picture as pixel art, each picture pixel a square
// of whole device pixels at the window's DPI, centred; the pointer is a cross.
// A click sends WM_COMMAND(MAKEWPARAM(id, STN_CLICKED), face) to the parent.
HWND createFace(HWND parent, int id, const RECT& devicePixels);

// One step of Timer3: the next frame (after the last comes the first).
void stepFace(HWND face);
int faceFrame(HWND face);

// What a screen reader calls the picture.
void setFaceName(HWND face, const std::wstring& name);

} // namespace gradix::win
