// SPDX-License-Identifier: MIT
#include "app/termination.h"

#include <QCoreApplication>
#include <cstdlib>
#include <utility>

#ifndef _WIN32
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gradix {

namespace {

bool terminated = false;  // a termination signal has arrived
bool loopEntered = false; // runEventLoop() has been called

} // namespace

#ifndef _WIN32
namespace {

// The handler may only write to a pipe; the event loop reads it (self-pipe).
int wakeFds[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

void quitOnTermination(QCoreApplication& app) {
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals then end the program as they always do
    auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        while (read(wakeFds[0], bytes, sizeof bytes) > 0) {
        }
        terminated = true;
        if (loopEntered) {
            QCoreApplication::quit();
        } else {
            // Read by the loop of a message box shown before the application's
            // own loop runs, where quit() does nothing: every loop running is
            // ended, and the start ends instead of showing the window.
            QCoreApplication::exit(0);
        }
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}
#else
void quitOnTermination(QCoreApplication&) {}
#endif

int runEventLoop() {
    loopEntered = true;
    return QCoreApplication::exec();
}

bool terminationRequested() {
    return terminated;
}

namespace {

std::function<void()>& finishAtExit() {
    static std::function<void()> finish;
    return finish;
}

void runFinishAtExit() {
    // Taken out first: a second exit() from within runs nothing twice.
    if (const std::function<void()> finish = std::exchange(finishAtExit(), {}))
        finish();
}

} // namespace

FinishAtExit::FinishAtExit(std::function<void()> finish) {
    // Registered after the application's own objects, so run before they go.
    static const bool registered = std::atexit(runFinishAtExit) == 0;
    if (registered)
        finishAtExit() = std::move(finish);
}

FinishAtExit::~FinishAtExit() {
    finishAtExit() = {};
}

} // namespace gradix
