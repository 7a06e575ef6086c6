// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace gradix {

// Keeps a top-level window off the task bar. A tool window already is on
// Windows; on X11 some task bars list it anyway unless the window says so
// itself. Call it before the window is first shown. (Wayland has no such hint:
// there the compositor alone decides.)
void keepOffTaskBar(QWidget* window);

} // namespace gradix
