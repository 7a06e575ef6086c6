// SPDX-License-Identifier: MIT
#pragma once

#include "convert/scale.h"
#include "form/form.h"
#include "i18n/language.h"

#include <string>

namespace gradix {

// What a view does for each step of the form's answers: how to show it on its
// platform, and nothing about when or why.
class FormView {
public:
    virtual ~FormView() = default;

    virtual void clearFields() = 0;
    virtual void writeField(Scale field, const std::string& text) = 0;
    // Grow the window to uncover the warning and (re)start Timer2.
    virtual void openWarning() = 0;
    // Shrink the window back and stop Timer2.
    virtual void closeWarning() = 0;
    virtual void appendReport(const form_step::AppendReport& report) = 0;
    virtual void applyLanguage(Language language, Scale focus) = 0;
    virtual void storeLanguage(LangFlag flag) = 0;
    virtual void stepFace() = 0;
    // The about window: opened or brought to the front and activated after a
    // click; opened by itself, only when it is not open, never taking the
    // keyboard.
    virtual void openAboutByClick() = 0;
    virtual void openAboutByItself() = 0;
    // A modal message box titled "Gradix", a warning or a plain one; returns
    // once the user closed it.
    virtual void tell(const std::string& text, bool warning) = 0;
    // A line for standard error (or where the platform keeps such lines).
    virtual void logProblem(const std::string& problem) = 0;
};

// Carries out `answer` on `view`, step by step in order. A box of a Tell step
// is modal; once it is closed the form hears of it (messageDismissed) and what
// it answers is carried out in turn, so one box is open at a time.
void carryOut(Form& form, FormView& view, const FormAnswer& answer);

} // namespace gradix
