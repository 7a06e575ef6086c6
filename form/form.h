// SPDX-License-Identifier: MIT
#pragma once

#include "convert/field_text.h"
#include "convert/scale.h"
#include "i18n/language.h"
#include "report/report_writer.h"
#include "report/time_stamp.h"

#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace gradix {

// The character code of Enter (the keypad's too): it runs the calculation.
inline constexpr char16_t enterCode = 13;

// What the window must do, one step at a time, in the order given.
namespace form_step {
// Empty the four fields (the undo buffers too).
struct ClearFields {};
// Show `text` in the field of `field`.
struct WriteField {
    Scale field;
    std::string text;
    bool operator==(const WriteField&) const = default;
};
// oshibka: grow the window to uncover the warning and (re)start Timer2.
struct OpenWarning {};
// Timer2: shrink the window back and stop Timer2.
struct CloseWarning {};
// A reading or a result beyond the double range: tell the user; nothing else
// of the cycle follows.
struct RefuseOutOfRange {};
// AppendReport: the line (lineStamp and CR LF included) to add to the
// reports the boxes ask for; at least one of them is ticked.
struct AppendReport {
    std::string line;
    bool toFile;
    bool toClipboard;
    bool operator==(const AppendReport&) const = default;
};
// lat or rus: put the language's texts on screen, move the focus into
// `focus` (Text2 for English, Text1 for Russian) and restart the reports.
struct ApplyLanguage {
    Language language;
    Scale focus = Scale::Celsius;
    bool operator==(const ApplyLanguage&) const = default;
};
// Remember langFlag in the language file.
struct StoreLanguage {
    LangFlag flag;
    bool operator==(const StoreLanguage&) const = default;
};
// Timer3: the face's next picture.
struct StepFace {};
// The about window, or to the front if it is open (a click on Image1).
struct OpenAboutByClick {};
// The about window without taking the keyboard, unless it is open (Timer5).
struct OpenAboutByItself {};
// A message box with `text`, a warning unless `warning` is false (a plain
// box). The window says when it is closed (messageDismissed): one box is open
// at a time, and what comes meanwhile is told after it.
struct Tell {
    std::string text;
    bool warning = true;
    bool operator==(const Tell&) const = default;
};
// A line for standard error: the program ends without its window.
struct LogProblem {
    std::string text;
    bool operator==(const LogProblem&) const = default;
};
} // namespace form_step

using FormStep =
    std::variant<form_step::ClearFields, form_step::WriteField, form_step::OpenWarning,
                 form_step::CloseWarning, form_step::RefuseOutOfRange, form_step::AppendReport,
                 form_step::ApplyLanguage, form_step::StoreLanguage, form_step::StepFace,
                 form_step::OpenAboutByClick, form_step::OpenAboutByItself, form_step::Tell,
                 form_step::LogProblem>;
using FormAnswer = std::vector<FormStep>;

// What the window shows when a key reaches a field: the four texts and the
// report boxes Check1 (file), Check2 (clipboard), Check3 (time stamp).
struct FormScreen {
    FieldTexts texts;
    bool check1 = false;
    bool check2 = true;
    bool check3 = true;
};

// Form1's behaviour without the widgets: the calculation cycle, the language
// button and the start-up language, the stamp clock and the about-window
// count. The window forwards each event it sees and carries out the answer.
class Form {
public:
    explicit Form(std::string shortDatePattern);

    // Start-up: the flag read from the language file (Timer4 applies it).
    void languageLoaded(LangFlag flag) { langFlag_ = flag; }

    // A move of the focus into any field.
    FormAnswer focusEntered() const;
    // A key's character code in `field`, before the key takes its effect.
    FormAnswer character(Scale field, char16_t code, const FormScreen& screen);
    // Command1: the language button.
    FormAnswer languageButtonPressed();
    // Image1 clicked.
    FormAnswer faceClicked() const;

    // Timer1 (1 s): the stamp from the clock's reading.
    FormAnswer clockTicked(const LocalDateTime& now);
    // Timer2 (5 s, while the warning is open).
    FormAnswer warningTimedOut() const;
    // Timer3 (250 ms): the animation.
    FormAnswer animationTicked() const;
    // Timer4 (once, 10 ms after start-up): the remembered language.
    FormAnswer rememberedLanguageDue();
    // Timer5 (65 s): every 40th tick opens the about window.
    FormAnswer aboutTimerTicked();

    // The report's outputs, which run beside the window. The line of an
    // AppendReport went out: `save` is the number of the file's save asked
    // for (0: none), `clipboardTaken` false when the clipboard refused it. A
    // clipboard failure is told at once, or with the result of that save.
    FormAnswer reportAppended(std::uint64_t save, bool clipboardTaken);
    // Saves finished, oldest first: each failure is told with the clipboard
    // failure it carries; that another instance writes the file, once a run.
    FormAnswer savesReturned(const std::vector<ReportWriter::Result>& results);
    // The box of a Tell step was closed.
    FormAnswer messageDismissed();
    // The window closes, its saves waited for and their results given to
    // savesReturned. `savesHeld`: the file's copy still waits for another
    // instance to end, so this one's report is not saved at `reportPath`.
    FormAnswer windowClosing(bool savesHeld, const std::string& reportPath);
    // The program ends without a close (a signal, the display gone) with its
    // last saves finished: their failures go to standard error.
    FormAnswer endedWithoutClose(const std::vector<ReportWriter::Result>& results) const;

    std::int16_t resultShown() const { return resultShown_; }
    double kelvinCheck() const { return kelvinCheck_; }
    LangFlag langFlag() const { return langFlag_; }
    // The language on screen (design time: Russian).
    Language language() const { return language_; }
    const std::string& nowStamp() const { return nowStamp_; }
    std::int16_t aboutTicks() const { return aboutTicks_; }

private:
    void enterSequence(Scale field, const FormScreen& screen, FormAnswer& answer);
    FormStep applyLanguage(Language language);
    FormAnswer tell(std::string text);
    std::string saveProblem(const ReportWriter::Result& result) const;

    std::string shortDatePattern_;
    std::int16_t resultShown_ = 0; // 1 while the fields hold a result
    double kelvinCheck_ = 0.0;
    LangFlag langFlag_ = 0;
    Language language_ = Language::Russian;
    std::string nowStamp_;
    std::string lineStamp_;
    std::int16_t aboutTicks_ = 0;

    // The save whose result the clipboard failure is told with (0: none).
    std::uint64_t clipboardFailedAt_ = 0;
    bool toldWrittenElsewhere_ = false;
    bool messageOpen_ = false;
    std::deque<std::string> waitingMessages_;
};

} // namespace gradix
