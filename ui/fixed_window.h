// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace gradix {

// Centres a top-level window, frame included, on the screen's available area.
// Before the window is shown its frame is not known: it is centred by its
// client area, and again by its frame once the window manager has framed it
// (the frame's extents arrive after mapping). A window that gets no frame (no
// window manager) is not moved a second time. Call before the window is shown.
void centreWithFrame(QWidget* window);

} // namespace gradix
