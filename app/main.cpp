// SPDX-License-Identifier: MIT
#include "app/command_line.h"
#include "app/main_window.h"
#include "gradix_version.h"

#include <QApplication>
#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text) {
    if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stream);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The arguments are read before QApplication, which needs a display, exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const gradix::CommandLine line = gradix::readCommandLine(arguments);
    print(stdout, line.output);
    print(stderr, line.error);
    if (!line.openWindow) {
        return line.exitCode;
    }
    // Qt would abort with its own message; say what is missing instead.
    if (const QString missing = gradix::missingDisplayMessage(line); !missing.isEmpty()) {
        print(stderr, missing);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gradix"));
    QApplication::setApplicationVersion(QStringLiteral(GRADIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.gradix"));

    gradix::MainWindow window(gradix::WindowServices::standard());
    window.load();
    window.show();
    return QApplication::exec();
}
