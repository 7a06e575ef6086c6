// SPDX-License-Identifier: MIT
#include "ui/task_bar.h"

namespace gradix {

// Elsewhere the tool window's own type keeps it off the task bar.
void keepOffTaskBar(QWidget*) {}

} // namespace gradix
