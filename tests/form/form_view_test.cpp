// SPDX-License-Identifier: MIT
#include "form/form_view.h"
#include "i18n/interface_texts.h"
#include "sysinfo/file_store.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gradix {
namespace {

// Writes down what it is asked to do; a box "stays open" until tell returns,
// and a box opened meanwhile would show as a nested tell.
class RecordingView final : public FormView {
public:
    explicit RecordingView(Form& form) : form_(form) {}

    // Entries go in call order, so comparing this list checks the sequence of calls as well as
    // their content.
    std::vector<std::string> done;
    // What the form's outputs find while a box is open (run inside tell).
    std::vector<ReportWriter::Result> arriveDuringBox;

    void clearFields() override { done.emplace_back("clear"); }
    void writeField(Scale field, const std::string& text) override {
        // The scale's index counts from zero and the logged name from one, so Celsius is written
        // down as Text1.
        done.push_back("Text" + std::to_string(indexOf(field) + 1) + "=" + text);
    }
    void openWarning() override { done.emplace_back("open warning"); }
    void closeWarning() override { done.emplace_back("close warning"); }
    void appendReport(const form_step::AppendReport&) override { done.emplace_back("report"); }
    void applyLanguage(Language, Scale) override { done.emplace_back("language"); }
    void storeLanguage(LangFlag) override { done.emplace_back("store"); }
    void stepFace() override { done.emplace_back("face"); }
    void openAboutByClick() override { done.emplace_back("about by click"); }
    void openAboutByItself() override { done.emplace_back("about by itself"); }
    void tell(const std::string& text, bool warning) override {
        done.push_back(std::string(warning ? "warn: " : "say: ") + text);
        ++depth_;
        // The depth passes one just when tell is entered again before an earlier tell has
        // returned.
        if (depth_ > 1)
            done.emplace_back("a second box over the first");
        if (!arriveDuringBox.empty()) {
            // The results are taken out before they are carried out, because carryOut may call
            // tell again and a nested tell must not find the same results. A moved-from vector has
            // no guaranteed content, hence the clear.
            auto arrived = std::move(arriveDuringBox);
            arriveDuringBox.clear();
            carryOut(form_, *this, form_.savesReturned(arrived));
        }
        --depth_;
        done.emplace_back("closed");
    }
    void logProblem(const std::string& problem) override { done.push_back("log: " + problem); }

private:
    Form& form_;
    int depth_ = 0;
};

const std::string reportPath = "/home/u/Desktop/gradix.txt";

ReportWriter::Result diskFull(std::uint64_t upTo) {
    return {upTo, reportPath, {FileError::DiskFull, "No space left on device"}};
}

TEST(FormView, ABoxThatArrivesWhileOneIsOpenIsToldAfterIt) {
    Form form("dd.MM.yyyy");
    RecordingView view(form);
    view.arriveDuringBox = {diskFull(2)};
    // The second failure arrives while the first box is open and must wait for it. If it were told
    // at once, the list would hold five entries: two warnings, the nested-box line and two
    // closings.
    carryOut(form, view, form.savesReturned({diskFull(1)}));
    // The size is asserted, not just expected, because the lines below index four entries.
    ASSERT_EQ(view.done.size(), 4u) << testing::PrintToString(view.done);
    // With start position 0, rfind can match only at the very front, so this is a prefix test.
    EXPECT_EQ(view.done[0].rfind("warn: ", 0), 0u);
    EXPECT_EQ(view.done[1], "closed");
    EXPECT_EQ(view.done[2].rfind("warn: ", 0), 0u);
    EXPECT_EQ(view.done[3], "closed");
}

TEST(FormView, AValueOutOfRangeIsRefusedWithItsMessage) {
    Form form("dd.MM.yyyy");
    RecordingView view(form);
    // 1e308 still fits a double, whose largest value is about 1.798e308, but the same temperature
    // in Fahrenheit is about 1.8e308 and does not. The typed text stays in its field, and the
    // message is Russian because no language was chosen for this form.
    carryOut(form, view, form.character(Scale::Celsius, enterCode, {{"1e308", "", "", ""}}));
    EXPECT_EQ(view.done,
              (std::vector<std::string>{
                  "Text1=1e308", "warn: " + outOfRangeMessage(Language::Russian), "closed"}));
}

} // namespace
} // namespace gradix
