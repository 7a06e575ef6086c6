// SPDX-License-Identifier: MIT
//
// The form's names and what they are. The code keeps the classic form names for
// the controls and the state they name; the events and the helpers are named
// by what happens, and each classic name is mapped to its new one here.
//
//   Form1         this window (MainWindow); its behaviour is Form, form/form.h;
//                 its controls are Form1Controls, app/form1_controls.h
//   Text1..Text4  the entry fields, Celsius, Fahrenheit, Reaumur, Kelvin
//                 (Text[0..3], field(Scale)); Enter in one converts from it
//   Label1        the small raised "0" of each degree sign (Label1[0..3])
//   Label2        the scale letter after it, C F R K (Label2[0..3])
//   Label3        "responses and offers to" the author, above Label4
//   Label4        the e-mail link (contact e-mail address)
//   Label5        "other programs" line above the site link
//   Label6        the web site link
//   Label7        the red warning below the window's normal height
//   Check1        append each report line to the report file gradix.txt
//   Check2        append each report line to the clipboard's report
//   Check3        add the time stamp (lineStamp) to each line
//   Command1      the language button: toggles langFlag, Russian <-> English;
//                 Command1Click is languageButtonPressed
//   Image1        the animated face (ui/face_animation.h); a click opens about;
//                 Image1Click is faceClicked
//   Timer1        1 s: the clock's stamp for the next report line (nowStamp);
//                 Timer1Tick is clockTicked
//   Timer2        5 s: closes the warning openWarning opened;
//                 Timer2Tick is warningTimedOut
//   Timer3        250 ms: Image1's next picture; Timer3Tick is animationTicked
//   Timer4        10 ms, once after start-up: applies the remembered language;
//                 Timer4Tick is rememberedLanguageDue
//   Timer5        65 s: every 40th tick opens the about window by itself;
//                 Timer5Tick is aboutTimerTicked
//   about         the about window (ui/about_window.h); Picture2 is its portrait
//   lat, rus      apply the English or the Russian texts (applyLanguage)
//   langFlag      the language file's number: 1 English, anything else Russian
//   resultShown   1 while the fields hold a result: the next key clears them
//   prover        "check": normaliseFields, writes each non-empty field back
//                 with points for commas, before the conversion
//                 (convert/comma_normalisation.h, report/calculation.h)
//   tochka        "point": commaToPoint, the comma-to-point text of one field
//                 (convert/comma_normalisation.h)
//   oshibka       "error": openWarning, opens the warning, the Kelvin check
//                 at or below 0 (form_step::OpenWarning)
//   AppendReport  appendReport, adds the report line to the file and the
//                 clipboard report (form_step::AppendReport)
//   WinNT, GetUserName, FolderExists
//                 isNtFamily, userName, folderExists: the system queries that
//                 choose the report file's place (sysinfo/system_queries.h)
//   53            file not found: the language file is written anew
//                 (FileError::NotFound, sysinfo/file_store.h)
//   62            input past the end: an empty language file reads as 0
//   6             overflow: a number beyond 16 bits in the language file
//                 (LanguageFileRead::Error, i18n/language_file.h)
//   75, 76        access denied, path not found (FileError, sysinfo/file_store.h)
#pragma once

#include "app/form1_controls.h"
#include "app/report_mime_data.h"
#include "convert/scale.h"
#include "form/form.h"
#include "form/form_view.h"
#include "i18n/language.h"
#include "report/report_outputs.h"
#include "report/running_report.h"
#include "report/time_stamp.h"
#include "ui/browser.h"

#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace gradix {

// What the window needs from outside, so that tests can supply their own.
struct WindowServices {
    // The local date and time for the stamp.
    std::function<LocalDateTime()> clock;
    // The user's short-date pattern (QLocale style, e.g. "dd.MM.yyyy").
    std::string shortDatePattern;
    // Makes the browser object of a window at its first link click.
    BrowserFactory browserFactory;
    // Shows a modal message box titled "Gradix" with one OK button.
    std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& text)> tell;
    // Reports what the user need not be interrupted for (a language choice
    // that could not be remembered).
    std::function<void(const std::string& problem)> logProblem;

    static WindowServices standard();
};

// Form1: the converter window, a view. Form (form/) decides what each event
// does and the rest of the core (convert/, report/, i18n/, sysinfo/) does the
// work; this class wires the controls' events to Form and carries out its steps.
class MainWindow : public QWidget, private FormView {
    Q_OBJECT
public:
    explicit MainWindow(WindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up, run once before the window is first shown: the language file,
    // the system queries, the report location, then Timer4 is armed.
    void load();

    // The controls by their classic names: the accessibility layer names
    // them, and tests click and read them as a user would.
    const Form1Controls& controls() const { return controls_; }
    // The language on screen (the accessibility layer names in it).
    Language language() const { return form_.language(); }
    // Waits for the report's saves to finish and tells what they found, as the
    // window would once they came back. The writer thread runs beside the
    // window: tests wait here before they read the file or what was told.
    void waitForSaves();
    // Finishes the pending save and saves nothing more (the program ends);
    // a failure not yet told goes to standard error.
    void finishSaves();

protected:
    // Waits for the pending save, so that its failure is told in the window.
    void closeEvent(QCloseEvent* event) override;

signals:
    // The warning line was uncovered (for the accessibility layer).
    void warningOpened();
    // A language was applied.
    void languageApplied(Language language);

private:
    // Each control's events to the form, the timers' ticks too.
    void connectControls();
    void moveFocusInto(Scale s);

    // Each event goes to the form; its answer comes back here, and each of
    // its steps to the FormView methods below.
    void carryOut(const FormAnswer& answer);
    FieldTexts fieldTexts() const;
    void clearFields() override;
    void writeField(Scale field, const std::string& text) override;
    void openWarning() override;
    void closeWarning() override;
    void appendReport(const form_step::AppendReport& report) override;
    // Hands the saves that came back to the form, which says what to tell.
    void showSaveResults();
    void applyLanguage(Language language, Scale focus) override;
    // GRADIX_FILL_REPORT=N: the first report starts with N lines (called only
    // in builds made with GRADIX_BENCH_HOOKS, for benchmarks and tests).
    void fillReportForMeasuring();
    void storeLanguage(LangFlag flag) override;
    void stepFace() override;
    void tell(const std::string& text, bool warning) override;
    void logProblem(const std::string& problem) override;
    void languageButtonPressed();
    void clockTicked();
    void warningTimedOut();
    void animationTicked();
    void rememberedLanguageDue();
    void aboutTimerTicked();

    // About window and links.
    void openAboutByClick() override;
    void openAboutByItself() override;
    void openAbout(bool activate);
    void openAddress(const QString& address);
    void navigationFailed(const QString& address);

    WindowServices services_;

    Form1Controls controls_;
    Form form_;
    std::string languageFilePath_;
    std::string reportPath_;
    // The file's copy and clipReport with their outputs; the writer's news is
    // handed to this thread.
    ReportOutputs report_{offerReportToClipboard, [this] {
                              QMetaObject::invokeMethod(this, &MainWindow::showSaveResults,
                                                        Qt::QueuedConnection);
                          }};
    std::unique_ptr<Browser> browser_;
};

} // namespace gradix
