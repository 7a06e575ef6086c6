// SPDX-License-Identifier: MIT
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QTest>

namespace gradix::testing {

namespace {

class RecordingBrowser final : public Browser {
public:
    RecordingBrowser(std::vector<RecordedNavigation>& log, const bool& fails)
        : log_(log), fails_(fails) {}
    bool Navigate(const QString& address) override {
        log_.push_back({this, address});
        return !fails_;
    }

private:
    std::vector<RecordedNavigation>& log_;
    const bool& fails_;
};

} // namespace

void WindowTest::fire(QTimer* timer) {
    // timeout is a private signal: invoked by its name, the timer emits it.
    EXPECT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

void WindowTest::SetUp() {
    ASSERT_TRUE(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder()));
    ASSERT_TRUE(QDir().mkpath(russianDesktop()));
}

void WindowTest::TearDown() {
    if (window_ && window_->controls().about)
        window_->controls().about->close();
    window_.reset();
    QApplication::processEvents();
}

QString WindowTest::russianDesktop() const {
    return home_.path() + QStringLiteral("/Рабочий стол");
}
QString WindowTest::configFolder() const {
    return home_.path() + QStringLiteral("/config");
}
QString WindowTest::languageFile() const {
    return configFolder() + QStringLiteral("/gradix/Setuplog.log");
}

MainWindow& WindowTest::open(bool start) {
    WindowServices services;
    services.clock = [this] {
        return now_;
    };
    services.shortDatePattern = shortDatePattern_;
    services.browserFactory = [this]() -> std::unique_ptr<Browser> {
        ++browsersMade_;
        return std::make_unique<RecordingBrowser>(navigations_, browserFails_);
    };
    services.tell = [this](QWidget*, QMessageBox::Icon icon, const QString& text) {
        messages_ << text;
        messageIcons_.push_back(icon);
    };
    services.logProblem = [this](const std::string& problem) {
        problems_.push_back(problem);
    };
    window_ = std::make_unique<MainWindow>(std::move(services));
    if (start) {
        window_->load();
        // Start-up arms Timer4; it can tick only once events run.
        EXPECT_TRUE(controls().Timer4->isActive());
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        // Its 10 ms may already have passed while the window was activated (a
        // busy machine): then it has ticked by itself, once, as it should.
        if (controls().Timer4->isActive())
            fire(controls().Timer4);
        EXPECT_FALSE(controls().Timer4->isActive());
    }
    return *window_;
}

void WindowTest::clickInto(EntryField* field) {
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
}

void WindowTest::type(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            // keyClicks aborts on non-ASCII: send the key with its text.
            QTest::sendKeyEvent(QTest::KeyAction::Press, target, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
            QTest::sendKeyEvent(QTest::KeyAction::Release, target, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
}

void WindowTest::pressEnter(QWidget* target) {
    QTest::keyClick(target, Qt::Key_Return);
    // The report's save runs on a thread of its own: what it tells is awaited.
    if (window_)
        window_->waitForSaves();
}

void WindowTest::calculate(Scale field, const QString& value) {
    EntryField* target = controls().field(field);
    clickInto(target);
    type(target, value);
    pressEnter(target);
}

QString WindowTest::text(Scale s) const {
    return controls().field(s)->text();
}

std::array<QString, 4> WindowTest::texts() const {
    return {text(Scale::Celsius), text(Scale::Fahrenheit), text(Scale::Reaumur),
            text(Scale::Kelvin)};
}

std::string WindowTest::clipboardText() const {
    return QGuiApplication::clipboard()->text().toStdString();
}

QStringList WindowTest::reportFiles() const {
    QStringList found;
    QDirIterator files(home_.path(), {QStringLiteral("gradix.txt")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

bool WindowTest::holdsAResult(Scale field) {
    EntryField* typed = controls().field(field);
    EntryField* other = controls().field(field == Scale::Kelvin ? Scale::Celsius : Scale::Kelvin);
    // A text the program writes is no key: it shows whether the fields were emptied.
    other->setText(QStringLiteral("7"));
    type(typed, QStringLiteral("1"));
    const bool emptied = other->text().isEmpty();
    // Moving the focus out and back empties the fields again.
    clickInto(other);
    clickInto(typed);
    return emptied;
}

} // namespace gradix::testing
