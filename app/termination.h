// SPDX-License-Identifier: MIT
#pragma once

class QCoreApplication;

namespace gradix {

// Makes SIGTERM and SIGHUP (a logout, a system shutdown, `kill`) end the event
// loop as closing the window does, so the program's end runs as usual: the
// pending report save finishes before the process exits. Call once, with the
// application made; does nothing where there are no such signals.
void quitOnTermination(QCoreApplication& app);

} // namespace gradix
