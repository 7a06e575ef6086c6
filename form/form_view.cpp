// SPDX-License-Identifier: MIT
#include "form/form_view.h"

#include "i18n/interface_texts.h"

#include <type_traits>
#include <variant>

namespace gradix {

// Carries the form's answers over to a view, one step at a time and in order, by matching each
// step's type to one FormView call. The form decides and the view shows; the form is needed here
// for the language of the out-of-range message and for what follows a closed box.
void carryOut(Form& form, FormView& view, const FormAnswer& answer) {
    namespace fs = form_step;
    for (const FormStep& step : answer) {
        std::visit(
            [&form, &view](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                // The type is tested at compile time, so a step type added to FormStep without a
                // branch here stops the build at the static_assert.
                if constexpr (std::is_same_v<S, fs::ClearFields>)
                    view.clearFields();
                else if constexpr (std::is_same_v<S, fs::WriteField>)
                    view.writeField(s.field, s.text);
                else if constexpr (std::is_same_v<S, fs::OpenWarning>)
                    view.openWarning();
                else if constexpr (std::is_same_v<S, fs::CloseWarning>)
                    view.closeWarning();
                else if constexpr (std::is_same_v<S, fs::RefuseOutOfRange>)
                    view.tell(outOfRangeMessage(form.language()), true);
                else if constexpr (std::is_same_v<S, fs::AppendReport>)
                    view.appendReport(s);
                else if constexpr (std::is_same_v<S, fs::ApplyLanguage>)
                    view.applyLanguage(s.language, s.focus);
                else if constexpr (std::is_same_v<S, fs::StoreLanguage>)
                    view.storeLanguage(s.flag);
                else if constexpr (std::is_same_v<S, fs::StepFace>)
                    view.stepFace();
                else if constexpr (std::is_same_v<S, fs::OpenAboutByClick>)
                    view.openAboutByClick();
                else if constexpr (std::is_same_v<S, fs::OpenAboutByItself>)
                    view.openAboutByItself();
                else if constexpr (std::is_same_v<S, fs::Tell>) {
                    // The box runs its own event loop: what the outputs find
                    // meanwhile waits in the form until it closes.
                    view.tell(s.text, s.warning);
                    // Runs before the remaining steps of the outer answer, and calls itself again
                    // for each waiting message until the queue is empty. Without it the form would
                    // go on believing a box is open and queue all later messages unseen.
                    carryOut(form, view, form.messageDismissed());
                } else if constexpr (std::is_same_v<S, fs::LogProblem>)
                    view.logProblem(s.text);
                else
                    static_assert(sizeof(S) == 0, "a form step no view carries out");
            },
            step);
    }
}

} // namespace gradix
