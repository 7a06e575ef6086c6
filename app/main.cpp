// SPDX-License-Identifier: MIT
#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gradix"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.gradix"));

    gradix::MainWindow window(gradix::WindowServices::standard());
    window.load();
    window.show();
    return QApplication::exec();
}
