// SPDX-License-Identifier: MIT
#include "app/platform_check.h"

#include "i18n/command_line_texts.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace gradix {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The packages that ship Qt's platform plugins (the X11 one's is found when
// the program is configured, since its name changes between releases).
const QString waylandPluginPackage = QStringLiteral("qt6-wayland");
const QString xcbPluginPackage = QStringLiteral(GRADIX_XCB_PLUGIN_PACKAGE);

// The platforms in the order Qt tries them: -platform, else QT_QPA_PLATFORM,
// else Wayland when WAYLAND_DISPLAY is set or the session is a Wayland one,
// then X11.
QStringList platformOrder(const CommandLine& line) {
    QString names = line.platform;
    if (names.isEmpty()) {
        names = qEnvironmentVariable("QT_QPA_PLATFORM");
    }
    if (!names.isEmpty()) {
        QStringList order;
        // "name:arguments" passes arguments to the plugin.
        for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            order.append(name.section(QLatin1Char(':'), 0, 0));
        }
        return order;
    }
    QStringList order;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland")) {
        order.append(QStringLiteral("wayland"));
    }
    order.append(QStringLiteral("xcb"));
    return order;
}

// The folders Qt looks for platform plugins in, or nothing when a qt.conf
// beside the program may send it elsewhere.
std::optional<QStringList> pluginFolders(const QStringList& arguments) {
    const QString programFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    if (QFileInfo::exists(programFolder + QStringLiteral("/qt.conf"))) {
        return std::nullopt;
    }
    QStringList folders;
    // As Qt reads it: -platformpluginpath (or with two dashes) and its value.
    QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("-platformpluginpath") ||
            arguments[i] == QStringLiteral("--platformpluginpath")) {
            direct = arguments[++i];
        }
    }
    if (!direct.isEmpty()) {
        folders.append(direct);
    }
    const QStringList paths =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& path : paths) {
        folders.append(path + QStringLiteral("/platforms"));
    }
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    folders.append(programFolder + QStringLiteral("/platforms"));
    return folders;
}

bool pluginInstalled(const QStringList& folders, const QString& pattern) {
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({pattern}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

// Why the X display cannot be used, or "" when a connection opens.
QString xProblem(const CommandLine& line) {
    const QString display = line.display.isEmpty() ? qEnvironmentVariable("DISPLAY") : line.display;
    if (display.isEmpty()) {
        return text(xDisplayNotSetText());
    }
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed) {
        return {};
    }
    return text(xDisplayRefusedText(display.toStdString()));
}

// Why the Wayland socket cannot be used, or "" when it accepts a connection.
QString waylandProblem() {
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        return {}; // a connection handed over by the starting program
    }
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        name = QStringLiteral("wayland-0"); // the compositor's default socket
    }
    QString path = name;
    if (!name.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return text(waylandRuntimeFolderMissingText(name.toStdString()));
        }
        path = runtime + QLatin1Char('/') + name;
    }
    const QByteArray bytes = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int error = ENAMETOOLONG;
    if (static_cast<std::size_t>(bytes.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return {}; // not this socket's fault: let Qt try
        }
        error = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                    ? 0
                    : errno;
        ::close(fd);
    }
    if (error == 0) {
        return {};
    }
    // The socket's path, unless the name is that path already.
    const QString where = path == name ? QString() : path + QStringLiteral(": ");
    return text(
        waylandDisplayRefusedText(name.toStdString(), where.toStdString(),
                                  QString::fromLocal8Bit(std::strerror(error)).toStdString()));
}

QString missingPlugin(const QString& platform, const QString& package) {
    return text(platformPluginMissingText(platform.toStdString(), package.toStdString()));
}

} // namespace

QString unusablePlatformMessage(const CommandLine& line, const QStringList& arguments) {
    QString first;
    std::optional<std::optional<QStringList>> folders; // looked up once, when needed
    for (const QString& platform : platformOrder(line)) {
        const bool x = platform == QStringLiteral("xcb");
        const bool wayland = platform.startsWith(QStringLiteral("wayland"));
        if (!x && !wayland) {
            return {};
        }
        if (!folders) {
            folders = pluginFolders(arguments);
        }
        QString problem;
        if (*folders && x && !pluginInstalled(**folders, QStringLiteral("libqxcb.so"))) {
            problem = missingPlugin(QStringLiteral("X11"), xcbPluginPackage);
        } else if (*folders && wayland &&
                   !pluginInstalled(**folders, QStringLiteral("libqwayland*.so"))) {
            problem = missingPlugin(QStringLiteral("Wayland"), waylandPluginPackage);
        } else {
            problem = x ? xProblem(line) : waylandProblem();
        }
        if (problem.isEmpty()) {
            return {};
        }
        if (first.isEmpty()) {
            first = problem;
        }
    }
    return first;
}

#else

QString unusablePlatformMessage(const CommandLine&, const QStringList&) {
    return {}; // Windows and macOS have one platform, always there
}

#endif

} // namespace gradix
