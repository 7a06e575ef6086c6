// SPDX-License-Identifier: MIT
#pragma once

#include "app/command_line.h"

#include <QString>
#include <QStringList>

namespace gradix {

// The sentence to print when none of the platforms Qt would try in turn can
// start, instead of Qt's abort: the X display has no server that accepts this
// user, the Wayland socket is gone or accepts no connection, or the platform's
// plugin is not installed (the sentence then names the package to install).
// The first platform's reason is given. "" when one of them can start, or when
// Qt would try a platform this cannot judge (offscreen, eglfs...).
//
// `arguments` as readCommandLine() received them, for Qt's -platformpluginpath.
// It costs one connection to the X server or the compositor, opened and closed
// again: about a millisecond.
QString unusablePlatformMessage(const CommandLine& line, const QStringList& arguments);

} // namespace gradix
