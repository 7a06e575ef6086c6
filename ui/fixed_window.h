// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace gradix {

// Keeps a fixed-size window out of the maximised and full-screen states. Its
// flags offer no maximise button, but a window system may draw one anyway (Qt's
// own title bar on Wayland does) or maximise or go full screen on request. A
// window in either state must take the size the window system gives it (a
// Wayland compositor ends a client that keeps its own), so the fixed size is
// released for that moment, the window asks to be normal again at once and then
// takes its fixed size back.
// Call once, before the window is first shown.
void keepUnmaximised(QWidget* window);

// Centres a top-level window, frame included, on the screen's available area.
// Before the window is shown its frame is not known: it is centred by its
// client area, and again by its frame once the window manager has framed it
// (the frame's extents arrive after mapping). A window that gets no frame (no
// window manager) is not moved a second time. Call before the window is shown.
void centreWithFrame(QWidget* window);

} // namespace gradix
