// SPDX-License-Identifier: MIT
#include "app/column.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/platform_check.h"
#include "app/termination.h"
#include "gradix_version.h"
#include "i18n/remembered_language.h"
#include "sysinfo/user_paths.h"
#include "ui/contact.h"

#include <QApplication>
#include <cstdio>
#include <iostream>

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
        arguments.append(gradix::argumentText(argv[i]));
    }
    gradix::CommandLine line = gradix::readCommandLine(arguments);
    if (!line.output.isEmpty()) {
        const QByteArray output = line.output.toLocal8Bit();
        const std::string problem = gradix::writeOutput(
            stdout, std::string_view(output.constData(), static_cast<std::size_t>(output.size())));
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
    }
    print(stderr, line.error);
    if (line.column) {
        // The window's sources of the header's address, the clock and the date
        // pattern, and its language unless --lang says otherwise; the language
        // file is only read.
        const gradix::WindowServices window = gradix::WindowServices::standard();
        if (!line.columnLanguageGiven)
            line.column->language = gradix::rememberedLanguage(gradix::languageFilePath());
        std::ios::sync_with_stdio(false);
        std::cin.tie(nullptr); // no flush of std::cout before every line read
        gradix::ColumnServices services;
        services.contactEmail = gradix::contactEmail().toStdString();
        services.clock = window.clock;
        services.shortDatePattern = window.shortDatePattern;
        services.input = &std::cin;
        return gradix::convertColumn(*line.column, services);
    }
    if (!line.openWindow) {
        return line.exitCode;
    }
    // Qt would abort with its own message; say what is missing instead.
    if (const QString missing = gradix::missingDisplayMessage(line); !missing.isEmpty()) {
        print(stderr, missing);
        return 1;
    }
    // The same for a display that is named but does not answer, and for a
    // platform plugin that is not installed.
    if (const QString unusable = gradix::unusablePlatformMessage(line, arguments);
        !unusable.isEmpty()) {
        print(stderr, unusable);
        return 1;
    }

    // On X11, Qt hands each repaint to the server through shared memory and
    // then waits for the server's answer before it paints into that memory
    // again: two more wake-ups for every frame of the animation. The window is
    // small, so its pictures go through the connection instead. Someone who
    // sets the variable themselves keeps their choice.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gradix"));
    QApplication::setApplicationVersion(QStringLiteral(GRADIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.gradix"));
    // Ended from outside, the program still closes as usual (see the window's end).
    gradix::quitOnTermination(app);

    gradix::MainWindow window(gradix::WindowServices::standard());
    const gradix::FinishAtExit finishing([&window] { window.finishSaves(); });
    window.load();
    // A termination signal during the start-up's message box ends the start.
    if (gradix::terminationRequested())
        return 0;
    window.show();
    return gradix::runEventLoop();
}
