// SPDX-License-Identifier: MIT
#include "app/main_window.h"

#include "app/accessibility.h"
#include "app/fonts.h"
#include "convert/scale_conversion.h"
#include "i18n/language_file.h"
#include "i18n/problem_texts.h"
#include "report/calculation.h"
#include "report/report_line.h"
#include "report/report_location.h"
#include "sysinfo/file_store.h"
#include "sysinfo/system_queries.h"
#include "sysinfo/user_paths.h"
#include "ui/contact.h"
#include "ui/fixed_window.h"
#include "ui/pictures.h"
#include "ui/task_bar.h"
#include "ui/twips.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <type_traits>
#include <utility>
#include <variant>

namespace gradix {

namespace {

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Captions keep the platform's CR LF line breaks in the text tables; a label
// breaks on LF alone.
QString caption(const std::string& utf8) {
    QString text = qt(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

void setOpaque(QWidget* w, bool opaque) {
    w->setAutoFillBackground(opaque);
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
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
    installFontSubstitutions();
    setObjectName(QStringLiteral("Form1"));
    setFont(dialogFont());
    setWindowIcon(snowflakeIcon());
    setFixedSize(pixels(clientWidthTwips), pixels(normalClientHeightTwips));
    buildControls();
    applyDesignTimeTexts();
    installAccessibility(*this);

    keepUnmaximised(this);
    // Centred on the screen it opens on, with its frame once it has one.
    centreWithFrame(this);
}

MainWindow::~MainWindow() {
    // The pending save finishes: nothing accepted is lost when the program ends.
    finishSaves();
    // The about window outlives a closed main window, but not the program.
    delete about_.data();
}

void MainWindow::buildControls() {
    createControls();
    placeControls();
    chainTabs();
    createTimers();
}

LinkLabel* MainWindow::linkLabel(const char* name, const QString& text, QString (*address)()) {
    auto* link = new LinkLabel(this);
    link->setObjectName(QString::fromLatin1(name));
    link->setText(text);
    link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(link, &LinkLabel::clicked, this, [this, address] { openAddress(address()); });
    return link;
}

void MainWindow::createControls() {
    // Creation order is stacking order: later siblings lie on top.
    for (Scale s : allScales) {
        auto* field = new EntryField(this);
        field->setObjectName(QStringLiteral("Text%1").arg(indexOf(s) + 1));
        field->setFont(fieldFont());
        connect(field, &EntryField::focusEntered, this, [this] { carryOut(form_.focusEntered()); });
        connect(field, &EntryField::characterTyped, this, [this, s](char16_t code) {
            const FormScreen screen{fieldTexts(), Check1_->checkState() == Qt::Checked,
                                    Check2_->checkState() == Qt::Checked,
                                    Check3_->checkState() == Qt::Checked};
            carryOut(form_.character(s, code, screen));
        });
        Text_[indexOf(s)] = field;
    }
    // The degree signs: a small "0" raised before the scale letter, the letter's
    // box in front so that the opaque "0" never hides its left edge.
    for (std::size_t i = 0; i < 4; ++i) {
        auto* zero = new QLabel(QStringLiteral("0"), this);
        zero->setObjectName(QStringLiteral("Label1_%1").arg(i));
        zero->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setOpaque(zero, true);
        Label1_[i] = zero;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const QChar letter = QLatin1Char(scaleLetter(allScales[i]));
        auto* label = new QLabel(QString(letter), this);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setFont(boldFieldFont());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setOpaque(label, true);
        Label2_[i] = label;
    }

    auto checkBox = [this](const char* name, bool checked) {
        auto* box = new WrappingCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(checkBoxFont());
        box->setChecked(checked);
        return box;
    };
    Check1_ = checkBox("Check1", false);
    Check2_ = checkBox("Check2", true);
    Check3_ = checkBox("Check3", true);

    Label5_ = new QLabel(this);
    Label5_->setObjectName(QStringLiteral("Label5"));
    Label5_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label6_ = linkLabel("Label6", contactSite(), siteAddress);

    Label3_ = new QLabel(this);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3_->setWordWrap(true);

    Command1_ = new QPushButton(this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setAutoDefault(false);
    connect(Command1_, &QPushButton::clicked, this, &MainWindow::Command1Click);

    Image1_ = new FaceAnimation(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    connect(Image1_, &FaceAnimation::clicked, this, [this] { carryOut(form_.Image1Click()); });

    Label7_ = new WarningLabel(this);
    Label7_->setObjectName(QStringLiteral("Label7"));
    Label7_->setFont(boldFieldFont());
    Label7_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label7_->setWordWrap(true);
    setTextColour(Label7_, QColor(255, 0, 0));
    setOpaque(Label7_, true);
    // The three pixels of the box inside the normal window show no red: the
    // text starts below the window's edge (two lines still fit when it grows).
    Label7_->setContentsMargins(0, 3, 0, 0);
    // Shown only while the window is grown to uncover it, so that assistive
    // technology does not find it below the window's edge. Hidden, its box
    // shows the window's own surface: the window looks the same.
    Label7_->hide();

    // Label4 after Label7: the warning's box covers the bottom of the e-mail
    // label, whose text must stay whole.
    Label4_ = linkLabel("Label4", contactEmail(), mailAddress);
}

void MainWindow::placeControls() {
    // Where everything sits, in twips from the top-left of the client area.
    const std::pair<QWidget*, QRect> placements[] = {
        {Text_[0], twipsRect(240, 240, 1575, 375)},
        {Text_[1], twipsRect(240, 720, 1575, 375)},
        {Text_[2], twipsRect(240, 1200, 1575, 375)},
        {Text_[3], twipsRect(240, 1680, 1575, 375)},
        {Label1_[0], twipsRect(1860, 240, 135, 255)},
        {Label2_[0], twipsRect(1965, 300, 255, 255)},
        {Label1_[1], twipsRect(1860, 720, 135, 255)},
        {Label2_[1], twipsRect(1965, 795, 255, 255)},
        {Label1_[2], twipsRect(1860, 1200, 135, 255)},
        {Label2_[2], twipsRect(1965, 1260, 255, 255)},
        {Label1_[3], twipsRect(1860, 1680, 135, 255)},
        {Label2_[3], twipsRect(1980, 1755, 255, 255)},
        {Check1_, twipsRect(2325, 150, 3480, 465)},
        {Check2_, twipsRect(2325, 690, 3345, 375)},
        {Check3_, twipsRect(2325, 1185, 3420, 375)},
        {Label5_, twipsRect(2235, 1680, 3450, 240)},
        {Label6_, twipsRect(3180, 1890, 1470, 210)},
        {Label3_, twipsRect(2325, 2085, 3210, 465)},
        {Label4_, twipsRect(3405, 2490, 1155, 255)},
        {Command1_, twipsRect(225, 2250, 1590, 330)},
        {Image1_, twipsRect(2025, 2235, 285, 360)},
        {Label7_, twipsRect(585, 2700, 5010, 660)},
    };
    for (const auto& [widget, rect] : placements)
        widget->setGeometry(rect);
    fitLink(Label4_);
    fitLink(Label6_);
}

void MainWindow::fitLink(QLabel* link) {
    // The contact addresses are build settings and may be longer than the boxes
    // designed for them: such a label grows about its centre rather than cut
    // the address.
    const int needed = link->fontMetrics().horizontalAdvance(link->text()) + 2;
    if (needed <= link->width())
        return;
    QRect r = link->geometry();
    const int centre = r.center().x();
    r.setWidth(std::min(needed, width()));
    r.moveLeft(std::clamp(centre - r.width() / 2, 0, width() - r.width()));
    link->setGeometry(r);
}

void MainWindow::chainTabs() {
    // Tab order: Text4, Text1, Text2, Text3, Check2, Check3, Check1, Command1.
    QWidget* const chain[] = {Text_[3], Text_[0], Text_[1], Text_[2],
                              Check2_,  Check3_,  Check1_,  Command1_};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    Text_[3]->setFocus(Qt::OtherFocusReason);
}

void MainWindow::createTimers() {
    auto timer = [this](int interval, bool running, auto tick) {
        auto* t = new QTimer(this);
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, tick);
        if (running)
            t->start();
        return t;
    };
    Timer1_ = timer(1000, true, &MainWindow::Timer1Tick);
    Timer2_ = timer(5000, false, &MainWindow::Timer2Tick);
    // A coarse timer may fire up to 5% early; the warning stays its full five seconds.
    Timer2_->setTimerType(Qt::PreciseTimer);
    Timer3_ = timer(250, true, &MainWindow::Timer3Tick);
    Timer4_ = timer(10, false, &MainWindow::Timer4Tick);
    Timer5_ = timer(65000, true, &MainWindow::Timer5Tick);
}

void MainWindow::applyDesignTimeTexts() {
    applyTexts(designTimeTexts());
}

void MainWindow::applyTexts(const InterfaceTexts& t) {
    Command1_->setText(qt(t.command1Caption));
    setWindowTitle(qt(t.windowTitle));
    Label7_->setText(caption(t.warning));
    Check1_->setText(qt(t.check1Caption));
    Check2_->setText(qt(t.check2Caption));
    Check3_->setText(qt(t.check3Caption));
    Label3_->setText(caption(t.label3Caption));
    Label5_->setText(qt(t.label5Caption));
    Label4_->setToolTip(qt(t.label4ToolTip));
    Label6_->setToolTip(qt(t.label6ToolTip));
    for (EntryField* field : Text_)
        field->setToolTip(qt(t.fieldToolTip));
}

// ---- Start-up ----

void MainWindow::load() {
    languageFilePath_ = languageFilePath();
    const LanguageLoad loaded = loadLanguageFlag(languageFilePath_);
    form_.languageLoaded(loaded.flag);
    if (!loaded.problem.none())
        services_.logProblem(languageFileProblemText(loaded.problem));

    const std::string user = userName();
    const bool nt = isNtFamily();

    ReportLocationQuery query;
    query.nt = nt;
    query.userName = user;
    query.candidates = desktopCandidates(user);
    query.nonNtPath = nonNtReportPath();
    query.folderExists = [](std::string_view path) {
        return folderExists(path);
    };
    query.separator = pathSeparator();
    reportPath_ = chooseReportPath(query);
    if (reportPath_.empty())
        services_.tell(nullptr, QMessageBox::NoIcon, qt(unknownSystemMessage()));

    Timer4_->start();
}

// ---- The form's answers ----

void MainWindow::carryOut(const FormAnswer& answer) {
    for (const FormStep& step : answer)
        carryOut(step);
}

void MainWindow::carryOut(const FormStep& step) {
    namespace fs = form_step;
    std::visit(
        [this](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, fs::ClearFields>)
                clearFields();
            else if constexpr (std::is_same_v<S, fs::WriteField>)
                Text(s.field)->setText(qt(s.text));
            else if constexpr (std::is_same_v<S, fs::OpenWarning>)
                oshibka();
            else if constexpr (std::is_same_v<S, fs::CloseWarning>) {
                setFixedHeight(pixels(normalClientHeightTwips));
                Label7_->hide();
                Timer2_->stop();
            } else if constexpr (std::is_same_v<S, fs::RefuseOutOfRange>)
                services_.tell(this, QMessageBox::Warning, qt(outOfRangeMessage(form_.language())));
            else if constexpr (std::is_same_v<S, fs::AppendReport>)
                AppendReport(s);
            else if constexpr (std::is_same_v<S, fs::ApplyLanguage>)
                applyLanguage(s.language);
            else if constexpr (std::is_same_v<S, fs::StoreLanguage>)
                storeLanguage(s.flag);
            else if constexpr (std::is_same_v<S, fs::StepFace>)
                Image1_->step();
            else if constexpr (std::is_same_v<S, fs::OpenAboutByClick>)
                showAboutByClick();
            else if constexpr (std::is_same_v<S, fs::OpenAboutByItself>)
                showAboutByItself();
            else if constexpr (std::is_same_v<S, fs::Tell>) {
                // A box stays open in its own event loop: what the outputs
                // find meanwhile waits in the form until it closes.
                services_.tell(this, QMessageBox::Warning, qt(s.text));
                carryOut(form_.messageDismissed());
            } else if constexpr (std::is_same_v<S, fs::LogProblem>)
                services_.logProblem(s.text);
            else
                static_assert(sizeof(S) == 0, "a form step the window does not carry out");
        },
        step);
}

FieldTexts MainWindow::fieldTexts() const {
    FieldTexts texts;
    for (Scale s : allScales)
        texts[indexOf(s)] = Text(s)->text().toStdString();
    return texts;
}

void MainWindow::clearFields() {
    // setText, not clear(): clear() can be undone, and Ctrl+Z (itself a
    // character that empties the fields after a result) would bring the old
    // text back. Setting a text empties the field's undo buffer, as for every
    // text the program writes.
    for (EntryField* field : Text_)
        field->setText(QString());
}

void MainWindow::oshibka() {
    setFixedHeight(pixels(warningClientHeightTwips));
    Label7_->show();
    // Starting a running timer restarts its count: the warning stays up five
    // seconds after the latest calculation that raised it.
    Timer2_->start();
    emit warningOpened();
}

void MainWindow::AppendReport(const form_step::AppendReport& report) {
    // The fields show their results first: the outputs wait on the display
    // server (the clipboard) and wake the writer thread (the file).
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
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
    // The answer holds only lines for standard error; taken as such, nothing
    // here can throw from the destructor that calls this.
    for (const FormStep& step : form_.endedWithoutClose(report_.takeSaveResults()))
        if (const auto* problem = std::get_if<form_step::LogProblem>(&step))
            services_.logProblem(problem->text);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    waitForSaves();
    carryOut(form_.windowClosing(report_.savesHeld(), reportPath_));
    QWidget::closeEvent(event);
}

// ---- The timers ----

void MainWindow::Timer1Tick() {
    carryOut(form_.Timer1Tick(services_.clock()));
}

void MainWindow::Timer2Tick() {
    carryOut(form_.Timer2Tick());
}

void MainWindow::Timer3Tick() {
    carryOut(form_.Timer3Tick());
}

void MainWindow::Timer4Tick() {
    carryOut(form_.Timer4Tick());
    Timer4_->stop();
}

void MainWindow::Timer5Tick() {
    carryOut(form_.Timer5Tick());
}

// ---- Languages ----

void MainWindow::moveFocusInto(Scale s) {
    EntryField* field = Text(s);
    field->setFocus(Qt::OtherFocusReason);
    // A window that is not active takes the focus only when it is activated,
    // and then without telling the field of a move: empty the fields here.
    if (!field->hasFocus())
        clearFields();
}

// lat (English) and rus (Russian).
void MainWindow::applyLanguage(Language language) {
    applyTexts(interfaceTexts(language));
    moveFocusInto(language == Language::English ? Scale::Fahrenheit : Scale::Celsius);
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

void MainWindow::Command1Click() {
    carryOut(form_.Command1Click());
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

void MainWindow::showAboutByClick() {
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    openAbout(true);
}

void MainWindow::showAboutByItself() {
    // Opening by itself never takes the keyboard from a user who is typing.
    if (!about_)
        openAbout(false);
}

void MainWindow::openAbout(bool activate) {
    about_ = new AboutWindow(services_.browserFactory);
    connect(about_, &AboutWindow::navigationFailed, this, &MainWindow::navigationFailed);
    about_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    centreWithFrame(about_);
    keepUnmaximised(about_);
    keepOffTaskBar(about_);
    about_->show();
}

void MainWindow::openAddress(const QString& address) {
    if (!browser_)
        browser_ = services_.browserFactory();
    if (!browser_ || !browser_->Navigate(address))
        navigationFailed(address);
}

void MainWindow::navigationFailed(const QString& address) {
    services_.tell(this, QMessageBox::Warning,
                   qt(linkFailedMessage(form_.language(), address.toStdString())));
}

} // namespace gradix
