// SPDX-License-Identifier: MIT
#pragma once

#include "app/main_window.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace gradix::testing {

// A browser that records what it was asked to open.
struct RecordedNavigation {
    const Browser* browser;
    QString address;
};

// A main window in a temporary home and configuration folder, with a fixed
// clock, recorded message boxes and recorded link launches.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The desktop folder tried first ("~/Рабочий стол").
    QString russianDesktop() const;
    QString configFolder() const;
    QString languageFile() const;

    // Builds the window; with `start`, runs start-up, shows and activates it and
    // lets Timer4 apply the language.
    MainWindow& open(bool start = true);

    // Gives a field the focus by a click, as a user would.
    void clickInto(EntryField* field);
    // Types text into the focused field with real key events (non-ASCII too).
    void type(QWidget* target, const QString& text);
    void pressEnter(QWidget* target);
    // Types a value into a field and presses Enter.
    void calculate(Scale field, const QString& text);

    // Emits the timer's timeout as its tick would, to whatever it is connected
    // to, so that a test need not wait for its interval.
    static void fire(QTimer* timer);

    // The window's controls by their classic names.
    const Form1Controls& controls() const { return window_->controls(); }

    QString text(Scale s) const;
    std::array<QString, 4> texts() const;
    // The clipboard's text, where the clipboard's report goes.
    std::string clipboardText() const;
    // The report files (gradix.txt) anywhere below the home folder.
    QStringList reportFiles() const;

    // Whether the window holds a result, as a user finds out: the next
    // character empties all four fields before it takes effect. Types one
    // into `field`, which has the focus, and leaves the fields empty and the
    // focus in `field`; a result held is gone afterwards.
    bool holdsAResult(Scale field);

    QTemporaryDir home_;
    LocalDateTime now_{2007, 11, 3, 9, 5, 7};
    std::string shortDatePattern_ = "dd.MM.yyyy";
    QStringList messages_;
    std::vector<QMessageBox::Icon> messageIcons_;
    std::vector<std::string> problems_;
    std::vector<RecordedNavigation> navigations_;
    int browsersMade_ = 0;
    bool browserFails_ = false;
    std::unique_ptr<MainWindow> window_;
};

} // namespace gradix::testing
