// SPDX-License-Identifier: MIT
#include "app/main_window.h"

#include "app/accessibility.h"
#include "convert/scale_conversion.h"
#include "form/form_view.h"
#include "form/start_up.h"
#include "i18n/language_file.h"
#include "report/calculation.h"
#include "report/report_line.h"
#include "sysinfo/file_store.h"
#include "sysinfo/user_paths.h"
#include "ui/contact.h"
#include "ui/fixed_window.h"
#include "ui/task_bar.h"
#include "ui/twips.h"

#include <QDateTime>
#include <QLocale>
#include <QRegion>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace gradix {

namespace {

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

LocalDateTime localNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromLatin1(applicationTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

WindowServices WindowServices::standard() {
    WindowServices s;
    s.clock = localNow;
    s.shortDatePattern = QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
    s.browserFactory = makeDesktopBrowser;
    s.tell = showMessageBox;
    s.logProblem = [](const std::string& problem) {
        std::cerr << "gradix: " << problem << '\n';
    };
    return s;
}

MainWindow::MainWindow(WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(std::move(services)), form_(services_.shortDatePattern) {
    controls_ = makeForm1Controls(*this);
    connectControls();
    installAccessibility(*this);

    keepUnmaximised(this);
    // Centred on the screen it opens on, with its frame once it has one.
    centreWithFrame(this);
}

MainWindow::~MainWindow() {
    // The pending save finishes: nothing accepted is lost when the program ends.
    finishSaves();
    // The about window outlives a closed main window, but not the program.
    delete controls_.about.data();
}

void MainWindow::connectControls() {
    const Form1Controls& c = controls_;
    for (Scale s : allScales) {
        EntryField* field = c.field(s);
        connect(field, &EntryField::focusEntered, this, [this] { carryOut(form_.focusEntered()); });
        connect(field, &EntryField::characterTyped, this, [this, s](char16_t code) {
            const FormScreen screen{fieldTexts(), controls_.Check1->checkState() == Qt::Checked,
                                    controls_.Check2->checkState() == Qt::Checked,
                                    controls_.Check3->checkState() == Qt::Checked};
            carryOut(form_.character(s, code, screen));
        });
    }
    connect(c.Label4, &LinkLabel::clicked, this, [this] { openAddress(mailAddress()); });
    connect(c.Label6, &LinkLabel::clicked, this, [this] { openAddress(siteAddress()); });
    connect(c.Command1, &QPushButton::clicked, this, &MainWindow::languageButtonPressed);
    connect(c.Image1, &FaceAnimation::clicked, this, [this] { carryOut(form_.faceClicked()); });
    connect(c.Timer1, &QTimer::timeout, this, &MainWindow::clockTicked);
    connect(c.Timer2, &QTimer::timeout, this, &MainWindow::warningTimedOut);
    connect(c.Timer3, &QTimer::timeout, this, &MainWindow::animationTicked);
    connect(c.Timer4, &QTimer::timeout, this, &MainWindow::rememberedLanguageDue);
    connect(c.Timer5, &QTimer::timeout, this, &MainWindow::aboutTimerTicked);
}

// ---- Start-up ----

void MainWindow::load() {
    StartUp found = startUp(form_);
    languageFilePath_ = std::move(found.languageFilePath);
    reportPath_ = std::move(found.reportPath);
    if (!reportPath_.empty())
        report_.sweepLeftovers(reportPath_); // what a crash of the last owner left
    carryOut(found.answer);
    controls_.Timer4->start();
}

// ---- The form's answers ----

void MainWindow::carryOut(const FormAnswer& answer) {
    gradix::carryOut(form_, *this, answer);
}

void MainWindow::writeField(Scale field, const std::string& text) {
    controls_.field(field)->setText(qt(text));
}

void MainWindow::closeWarning() {
    setFixedHeight(pixels(normalClientHeightTwips));
    controls_.Label7->hide();
    controls_.Timer2->stop();
}

void MainWindow::stepFace() {
    controls_.Image1->step();
}

void MainWindow::tell(const std::string& text, bool warning) {
    if (warning)
        services_.tell(this, QMessageBox::Warning, qt(text));
    else
        services_.tell(isVisible() ? this : nullptr, QMessageBox::NoIcon, qt(text));
}

void MainWindow::logProblem(const std::string& problem) {
    services_.logProblem(problem);
}

FieldTexts MainWindow::fieldTexts() const {
    FieldTexts texts;
    for (Scale s : allScales)
        texts[indexOf(s)] = controls_.field(s)->text().toStdString();
    return texts;
}

void MainWindow::clearFields() {
    // setText, not clear(): clear() can be undone, and Ctrl+Z (itself a
    // character that empties the fields after a result) would bring the old
    // text back. Setting a text empties the field's undo buffer, as for every
    // text the program writes.
    for (EntryField* field : controls_.Text)
        field->setText(QString());
}

void MainWindow::openWarning() {
    setFixedHeight(pixels(warningClientHeightTwips));
    controls_.Label7->show();
    // Starting a running timer restarts its count: the warning stays up five
    // seconds after the latest calculation that raised it.
    controls_.Timer2->start();
    emit warningOpened();
}

void MainWindow::appendReport(const form_step::AppendReport& report) {
    // The fields show their results first: the outputs wait on the display
    // server (the clipboard) and wake the writer thread (the file). repaint()
    // paints now without posting; the update that setText posted stays the
    // one waiting, so a flood of Enters leaves no delivered event per line in
    // the posted-event list.
    QRegion fields;
    for (const EntryField* field : controls_.Text)
        fields += field->geometry();
    repaint(fields);
    const ReportOutputs::Appended appended =
        report_.append(reportPath_, report.line, report.toFile, report.toClipboard);
    carryOut(form_.reportAppended(appended.save, appended.clipboard));
}

void MainWindow::showSaveResults() {
    carryOut(form_.savesReturned(report_.takeSaveResults()));
}

void MainWindow::waitForSaves() {
    report_.waitForSaves();
    showSaveResults();
}

void MainWindow::finishSaves() {
    report_.finishSaves();
    // The answer holds only lines for standard error.
    carryOut(form_.endedWithoutClose(report_.takeSaveResults()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    waitForSaves();
    carryOut(form_.windowClosing(report_.savesHeld(), reportPath_));
    QWidget::closeEvent(event);
}

// ---- The timers ----

void MainWindow::clockTicked() {
    carryOut(form_.clockTicked(services_.clock()));
}

void MainWindow::warningTimedOut() {
    carryOut(form_.warningTimedOut());
}

void MainWindow::animationTicked() {
    carryOut(form_.animationTicked());
}

void MainWindow::rememberedLanguageDue() {
    carryOut(form_.rememberedLanguageDue());
    controls_.Timer4->stop();
}

void MainWindow::aboutTimerTicked() {
    carryOut(form_.aboutTimerTicked());
}

// ---- Languages ----

void MainWindow::moveFocusInto(Scale s) {
    EntryField* field = controls_.field(s);
    field->setFocus(Qt::OtherFocusReason);
    // A window that is not active takes the focus only when it is activated,
    // and then without telling the field of a move: empty the fields here.
    if (!field->hasFocus())
        clearFields();
}

// lat (English) and rus (Russian).
void MainWindow::applyLanguage(Language language, Scale focus) {
    applyTexts(*this, controls_, interfaceTexts(language));
    moveFocusInto(focus);
    const std::string header = reportHeader(language, contactEmail().toStdString());
    report_.restart(header);
#ifdef GRADIX_BENCH_HOOKS
    fillReportForMeasuring();
#endif
    emit languageApplied(language);
}

// Fills both copies of the first report, so that long reports can be measured
// and tested without typing them.
void MainWindow::fillReportForMeasuring() {
    static bool filled = false;
    const char* lines = std::getenv("GRADIX_FILL_REPORT");
    if (filled || lines == nullptr)
        return;
    filled = true;
    // A stamped line of the usual length (77 bytes).
    const std::string line = reportLine(Scale::Celsius, {"36.6", " 97.88", " 29.28", " 309.75"},
                                        "\t( 14:05:09    18.12.2025 )");
    report_.fillForMeasuring(line, std::atoi(lines));
}

void MainWindow::languageButtonPressed() {
    carryOut(form_.languageButtonPressed());
}

void MainWindow::storeLanguage(LangFlag flag) {
    if (languageFilePath_.empty())
        languageFilePath_ = languageFilePath();
    // A failed write only means the choice is not remembered.
    const std::string problem = storeLanguageFlag(languageFilePath_, flag);
    if (!problem.empty())
        services_.logProblem(problem);
}

// ---- About window and links ----

void MainWindow::openAboutByClick() {
    if (controls_.about) {
        controls_.about->raise();
        controls_.about->activateWindow();
        return;
    }
    openAbout(true);
}

void MainWindow::openAboutByItself() {
    // Opening by itself never takes the keyboard from a user who is typing.
    if (!controls_.about)
        openAbout(false);
}

void MainWindow::openAbout(bool activate) {
    auto* about = new AboutWindow(services_.browserFactory);
    controls_.about = about;
    connect(about, &AboutWindow::navigationFailed, this, &MainWindow::navigationFailed);
    about->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    centreWithFrame(about);
    keepUnmaximised(about);
    keepOffTaskBar(about);
    about->show();
}

void MainWindow::openAddress(const QString& address) {
    if (!browser_)
        browser_ = services_.browserFactory();
    if (!browser_ || !browser_->Navigate(address))
        navigationFailed(address);
}

void MainWindow::navigationFailed(const QString& address) {
    tell(linkFailedMessage(form_.language(), address.toStdString()), true);
}

} // namespace gradix
