// SPDX-License-Identifier: MIT
#include "form/form.h"

#include "convert/scale_conversion.h"
#include "i18n/interface_texts.h"
#include "report/calculation.h"
#include "report/report_line.h"

#include <utility>

namespace gradix {

namespace {
// Timer5 ticks between two openings of the about window by itself.
constexpr std::int16_t aboutEveryTicks = 40;
} // namespace

// Turns window events into lists of steps for the view and keeps the state that decides them:
// whether a result is shown, the language, the latest stamp, the about count and the messages
// still to tell. Enter runs calculate() once, then lays its texts out in the order of
// conversionSteps(), the warning and the report line among them. Boxes about the report's outputs
// go through tell(), which holds later ones back until messageDismissed() releases them. Save
// results and clipboard failures arrive separately and are joined by save number in
// savesReturned().
Form::Form(std::string shortDatePattern) : shortDatePattern_(std::move(shortDatePattern)) {}

FormAnswer Form::focusEntered() const {
    return {form_step::ClearFields{}};
}

FormAnswer Form::character(Scale field, char16_t code, const FormScreen& screen) {
    FormAnswer answer;
    // The first character after a result empties the fields before it takes effect, so typing
    // starts afresh; Enter instead recalculates from the texts on screen.
    if (code != enterCode && resultShown_ == 1) {
        answer.emplace_back(form_step::ClearFields{});
        resultShown_ = 0;
    }
    if (code == enterCode)
        enterSequence(field, screen, answer);
    return answer;
}

void Form::enterSequence(Scale field, const FormScreen& screen, FormAnswer& answer) {
    // The core computes what the steps write (the same as gradix --from); the
    // answer writes it in their order.
    FieldTexts texts = screen.texts;
    const Calculation calculation = calculate(field, texts);
    // normaliseFields: each non-empty field gets its normalised text back.
    for (Scale s : allScales)
        if (const auto& text = calculation.normalised[indexOf(s)]) {
            // The local copy has to follow each write: reportLine() below reads these texts, and
            // the screen has not changed yet.
            texts[indexOf(s)] = *text;
            answer.emplace_back(form_step::WriteField{s, *text});
        }
    const auto& conversion = calculation.conversion;
    // A refusal keeps the normalised writes already in the answer but leaves resultShown_,
    // kelvinCheck_ and lineStamp_ as they were, so the next character clears the fields only if an
    // earlier result had set the flag.
    if (!conversion) {
        answer.emplace_back(form_step::RefuseOutOfRange{});
        return;
    }
    for (const ConversionStep& step : conversionSteps(field)) {
        if (step.kind == ConversionStep::Kind::Write) {
            const std::string& text = conversion->texts[indexOf(step.target)];
            texts[indexOf(step.target)] = text;
            answer.emplace_back(form_step::WriteField{step.target, text});
        } else {
            kelvinCheck_ = conversion->kelvinCheck;
            if (conversion->belowAbsoluteZero)
                answer.emplace_back(form_step::OpenWarning{});
        }
    }
    resultShown_ = 1;

    // AppendReport
    lineStamp_ = screen.check3 ? nowStamp_ : std::string();
    if (screen.check1 || screen.check2)
        answer.emplace_back(form_step::AppendReport{reportLine(field, texts, lineStamp_),
                                                    screen.check1, screen.check2});
}

FormStep Form::applyLanguage(Language language) {
    // Set before the view acts on the step, so messages built from here on are in the new
    // language.
    language_ = language;
    return form_step::ApplyLanguage{language, language == Language::English ? Scale::Fahrenheit
                                                                            : Scale::Celsius};
}

FormAnswer Form::languageButtonPressed() {
    langFlag_ = toggledFlag(langFlag_);
    // The language changes for this run either way; a failed store only means
    // the choice is not remembered.
    return {applyLanguage(languageOf(langFlag_)), form_step::StoreLanguage{langFlag_}};
}

FormAnswer Form::faceClicked() const {
    return {form_step::OpenAboutByClick{}};
}

FormAnswer Form::clockTicked(const LocalDateTime& now) {
    nowStamp_ = timeStamp(now, shortDatePattern_);
    return {};
}

FormAnswer Form::warningTimedOut() const {
    return {form_step::CloseWarning{}};
}

FormAnswer Form::animationTicked() const {
    return {form_step::StepFace{}};
}

FormAnswer Form::rememberedLanguageDue() {
    return {applyLanguage(languageOf(langFlag_))};
}

FormAnswer Form::aboutTimerTicked() {
    aboutTicks_ = static_cast<std::int16_t>(aboutTicks_ + 1);
    // The count runs from 1 to 40 and restarts at 0, so it stays far inside 16 bits; at 65 s a
    // tick the window opens about every 43 minutes.
    if (aboutTicks_ != aboutEveryTicks)
        return {};
    aboutTicks_ = 0;
    return {form_step::OpenAboutByItself{}};
}

// ---- What the report's outputs found ----

FormAnswer Form::tell(std::string text) {
    if (messageOpen_) {
        waitingMessages_.push_back(std::move(text));
        return {};
    }
    messageOpen_ = true;
    return {form_step::Tell{std::move(text)}};
}

FormAnswer Form::messageDismissed() {
    // Must be cleared before tell() is called below; otherwise the message just taken from the
    // queue would go to its back and no box would open.
    messageOpen_ = false;
    if (waitingMessages_.empty())
        return {};
    std::string next = std::move(waitingMessages_.front());
    waitingMessages_.pop_front();
    return tell(std::move(next));
}

std::string Form::saveProblem(const ReportWriter::Result& result) const {
    if (result.status.error == FileError::InUse)
        return reportWrittenElsewhereMessage(language_, result.path);
    return reportNotSavedMessage(language_, result.path, result.status.reason);
}

FormAnswer Form::reportAppended(std::uint64_t save, bool clipboardTaken) {
    if (clipboardTaken)
        return {};
    if (save == 0)
        return tell(clipboardFailedMessage(language_));
    // Held until a result reaches this save, so one box can tell both failures; a later clipboard
    // failure moves the number on.
    clipboardFailedAt_ = save;
    return {};
}

FormAnswer Form::savesReturned(const std::vector<ReportWriter::Result>& results) {
    FormAnswer answer;
    for (const ReportWriter::Result& result : results) {
        std::string text;
        if (result.status.error == FileError::InUse) {
            // The lines wait for the other instance: saying so at every line
            // would only repeat it.
            if (!std::exchange(toldWrittenElsewhere_, true))
                text = saveProblem(result);
        } else if (!result.status) {
            text = saveProblem(result);
        }
        // One result can cover several saves, hence >= and not ==: a failure held at save 4 is
        // told with a result whose upTo is 6. Resetting to 0 keeps it from being told twice.
        if (clipboardFailedAt_ != 0 && result.upTo >= clipboardFailedAt_) {
            text += (text.empty() ? "" : "\n\n") + clipboardFailedMessage(language_);
            clipboardFailedAt_ = 0;
        }
        // With several failures in one batch, the first yields a Tell step if no box is open; the
        // rest wait in the queue and add nothing to this answer.
        if (!text.empty())
            for (FormStep& step : tell(std::move(text)))
                answer.push_back(std::move(step));
    }
    return answer;
}

FormAnswer Form::windowClosing(bool savesHeld, const std::string& reportPath) {
    if (!savesHeld)
        return {};
    return tell(reportLeftUnsavedMessage(language_, reportPath));
}

FormAnswer Form::endedWithoutClose(const std::vector<ReportWriter::Result>& results) const {
    FormAnswer answer;
    for (const ReportWriter::Result& result : results) {
        // Nothing will retry after this, so a file in use is logged as left unsaved, even if
        // toldWrittenElsewhere_ is already set.
        if (result.status.error == FileError::InUse)
            answer.emplace_back(
                form_step::LogProblem{reportLeftUnsavedMessage(language_, result.path)});
        else if (!result.status)
            answer.emplace_back(form_step::LogProblem{saveProblem(result)});
    }
    return answer;
}

} // namespace gradix
