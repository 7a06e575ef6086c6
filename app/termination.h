// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QCoreApplication;

namespace gradix {

// Makes SIGTERM and SIGHUP (a logout, a system shutdown, `kill`) end the event
// loop as closing the window does, so the program's end runs as usual: the
// pending report save finishes before the process exits. Call once, with the
// application made; does nothing where there are no such signals.
void quitOnTermination(QCoreApplication& app);

// A termination signal that arrives while a message box is open before the
// application's event loop runs (the start-up's) closes that box; the start
// then asks terminationRequested() and ends instead of showing the window.
bool terminationRequested();

// Runs the application's event loop, which a termination signal quits from
// then on. Returns its exit code.
int runEventLoop();

// Qt ends the program with exit() from inside the event loop when the display
// connection breaks (the X server gone at a logout): no window's end runs then.
// While one of these lives, such an exit first runs its `finish`, so that the
// pending report save still finishes. One at a time.
class FinishAtExit {
public:
    explicit FinishAtExit(std::function<void()> finish);
    ~FinishAtExit();
    FinishAtExit(const FinishAtExit&) = delete;
    FinishAtExit& operator=(const FinishAtExit&) = delete;
};

} // namespace gradix
