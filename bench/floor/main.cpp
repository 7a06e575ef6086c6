// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: a plain Qt Widgets window with the
// controls of Gradix's main window (four entry fields, three check boxes, one
// button, ten labels, five timers with the same intervals) and nothing behind
// them: no pictures, no files, no texts to look up.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Gradix floor"));
    window.setFixedSize(383, 183);

    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(&window);
        field->setAlignment(Qt::AlignRight);
        field->setGeometry(8, 8 + 24 * i, 120, 22);
        auto* letter = new QLabel(QStringLiteral("CFRK").mid(i, 1), &window);
        letter->setGeometry(132, 8 + 24 * i, 16, 22);
    }
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Check %1").arg(i + 1), &window);
        box->setGeometry(160, 8 + 24 * i, 210, 22);
        box->setChecked(i != 0);
    }
    auto* button = new QPushButton(QStringLiteral("English"), &window);
    button->setGeometry(160, 84, 100, 24);
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i + 1), &window);
        label->setGeometry(8 + 62 * i, 112, 60, 20);
    }

    int ticks = 0;
    const auto tick = [&ticks] {
        ++ticks;
    };
    struct TimerSetting {
        int interval;
        bool running;
        bool singleShot;
    };
    constexpr TimerSetting timers[] = {{1000, true, false},
                                       {5000, false, true},
                                       {250, true, false},
                                       {10, true, true},
                                       {65000, true, false}};
    for (const TimerSetting& setting : timers) {
        auto* timer = new QTimer(&window);
        timer->setInterval(setting.interval);
        timer->setSingleShot(setting.singleShot);
        QObject::connect(timer, &QTimer::timeout, &window, tick);
        if (setting.running) {
            timer->start();
        }
    }

    window.show();
    return QApplication::exec();
}
