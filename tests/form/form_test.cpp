// SPDX-License-Identifier: MIT
#include "form/form.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace gradix {
namespace {

// Each step as a short line, so that a table row reads as the window's script.
std::string describe(const FormStep& step) {
    namespace fs = form_step;
    // FormStep is a variant, so the visitor gets the concrete step type and can read the members
    // that only this type has.
    return std::visit(
        [](const auto& s) -> std::string {
            using S = std::decay_t<decltype(s)>;
            // The chain has to be if constexpr: the branches read different members, and a plain
            // if would have to compile them all for each step type. The final else takes whatever
            // type is left and reads its text, so a new step type with a text member would be
            // shown as "log: " unless it gets a branch of its own.
            if constexpr (std::is_same_v<S, fs::ClearFields>)
                return "clear";
            else if constexpr (std::is_same_v<S, fs::WriteField>)
                return "Text" + std::to_string(indexOf(s.field) + 1) + "=" + s.text;
            else if constexpr (std::is_same_v<S, fs::OpenWarning>)
                return "oshibka";
            else if constexpr (std::is_same_v<S, fs::CloseWarning>)
                return "close warning";
            else if constexpr (std::is_same_v<S, fs::RefuseOutOfRange>)
                return "out of range";
            else if constexpr (std::is_same_v<S, fs::AppendReport>)
                return std::string("report") + (s.toFile ? " file" : "") +
                       (s.toClipboard ? " clipboard" : "") + ": " + s.line;
            else if constexpr (std::is_same_v<S, fs::ApplyLanguage>)
                return std::string(s.language == Language::English ? "lat" : "rus") +
                       ", focus Text" + std::to_string(indexOf(s.focus) + 1);
            else if constexpr (std::is_same_v<S, fs::StoreLanguage>)
                return "store " + std::to_string(s.flag);
            else if constexpr (std::is_same_v<S, fs::StepFace>)
                return "face";
            else if constexpr (std::is_same_v<S, fs::OpenAboutByClick>)
                return "about by click";
            else if constexpr (std::is_same_v<S, fs::OpenAboutByItself>)
                return "about by itself";
            else if constexpr (std::is_same_v<S, fs::Tell>)
                return "tell: " + s.text;
            else
                return "log: " + s.text;
        },
        step);
}

// Keeps the order of the answer, so comparing the lines also checks the sequence of steps and not
// just which ones occur.
std::vector<std::string> describe(const FormAnswer& answer) {
    std::vector<std::string> lines;
    for (const FormStep& step : answer)
        lines.push_back(describe(step));
    return lines;
}

// The enter cases show what the boxes do: check1 sends the report to the file, check2 to the
// clipboard, and check3 adds the time stamp. With the defaults a report goes to the clipboard with
// a stamp, so tests that want no report must pass false for check2.
FormScreen screen(FieldTexts texts, bool check1 = false, bool check2 = true, bool check3 = true) {
    return {std::move(texts), check1, check2, check3};
}

// Every table row prints as its name.
template <typename Row>
    requires requires(const Row& row) { row.name; }
// Covers the row types that have a name member, and the constraint keeps it away from other types
// in this namespace. Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

constexpr char16_t enter = enterCode;
// Year, month, day, hour, minute, second. The one-digit day, hour, minute and second make missing
// zero padding show up in the stamp.
constexpr LocalDateTime fixedClock{2007, 11, 3, 9, 5, 7};
// What fixedClock gives with the "dd.MM.yyyy" pattern passed to Form. The leading tab belongs to
// the stamp, so it separates the stamp from the report line without help from the caller.
const std::string stamp = "\t( 09:05:07    03.11.2007 )";

// ---- Enter in a field ----

// Results are written as the program writes numbers: a non-negative one
// after a blank.
struct EnterCase {
    // One press of Enter: the field it happens in, the window's contents at that moment, and the
    // steps that must come back.
    const char* name;
    Scale field;
    // Contents before the key is handled, so texts left in the other fields are part of the input.
    FormScreen screen;
    std::vector<std::string> steps;
    // 1 once results have been written, 0 after a refused entry. The flag decides whether the next
    // key clears the fields.
    std::int16_t resultShown;
};

// Each answer starts by writing back the non-empty fields, with a comma turned into a point; only
// then come the results. So in the Fahrenheit row Text1 is written twice, first as "1.5" from
// "1,5" and then as " 100", while the empty Text3 gets just its result. The warning stands where
// the absolute zero test falls in the conversion order: for -300 C, after Réaumur and before
// Kelvin.
const EnterCase enterCases[] = {
    {"CelsiusWritesFahrenheitReaumurKelvinAndReports",
     Scale::Celsius,
     screen({"100", "", "", ""}, false, true, false),
     {"Text1=100", "Text2= 212", "Text3= 80", "Text4= 373.15",
      "report clipboard: 100° C =  212° F =  80° R =  373.15° K\r\n"},
     1},
    {"KelvinWritesCelsiusFirstAndTheWarningBeforeTheRest",
     Scale::Kelvin,
     screen({"", "", "", "0"}, false, true, false),
     {"Text4=0", "Text1=-273.15", "oshibka", "Text2=-459.67", "Text3=-218.52",
      "report clipboard: 0° K = -273.15° C = -459.67° F = -218.52° R\r\n"},
     1},
    {"WarningBetweenReaumurAndKelvin",
     Scale::Celsius,
     screen({"-300", "", "", ""}, false, false, false),
     {"Text1=-300", "Text2=-508", "Text3=-240", "oshibka", "Text4=-26.85"},
     1},
    {"ProverWritesEveryNonEmptyFieldBack",
     Scale::Fahrenheit,
     screen({"1,5", "212", "", "x"}, false, false, false),
     {"Text1=1.5", "Text2=212", "Text4=x", "Text1= 100", "Text3= 80", "Text4= 373.15"},
     1},
    {"StampOnlyWithCheck3",
     Scale::Reaumur,
     screen({"", "", "80", ""}, true, true, true),
     {"Text3=80", "Text1= 100", "Text2= 212", "Text4= 373.15",
      "report file clipboard: 80° R =  100° C =  212° F =  373.15° K" + stamp + "\r\n"},
     1},
    {"NoReportWithoutCheck1OrCheck2",
     Scale::Celsius,
     screen({"0", "", "", ""}, false, false, true),
     {"Text1=0", "Text2= 32", "Text3= 0", "Text4= 273.15"},
     1},
    {"BeyondTheRangeKeepsProverButWritesAndReportsNothing",
     Scale::Celsius,
     screen({"1E309", "5", "", ""}, true, true, true),
     {"Text1=1E309", "Text2=5", "out of range"},
     0},
};

class FormEnter : public testing::TestWithParam<EnterCase> {};

TEST_P(FormEnter, AnswersWithTheStepsInTheirOrder) {
    const EnterCase& row = GetParam();
    Form form("dd.MM.yyyy");
    // The stamp comes from the latest clock tick, not from the moment Enter is pressed. Without
    // this tick it would be empty and the row with check3 and a report would fail.
    form.clockTicked(fixedClock);
    // The call changes the form's state too, so resultShown has to be read after it.
    EXPECT_EQ(describe(form.character(row.field, enter, row.screen)), row.steps);
    EXPECT_EQ(form.resultShown(), row.resultShown);
}

INSTANTIATE_TEST_SUITE_P(Table, FormEnter, testing::ValuesIn(enterCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The form keeps the tested value, which uses the rounded Celsius text. The comparison is exact
// because the unrounded sum differs by only about 2E-14.
TEST(FormEnter, KelvinCheckIsTheShownCelsiusPlusTheOffset) {
    Form form("dd.MM.yyyy");
    form.character(Scale::Fahrenheit, enter, screen({"", "0", "", ""}));
    EXPECT_EQ(form.kelvinCheck(), -17.7777777777778 + 273.15);
}

// ---- Other characters ----

struct CharacterCase {
    const char* name;
    // Whether a calculation comes first, which leaves resultShown at 1 before the key under test
    // arrives.
    bool afterResult;
    char16_t code;
    std::vector<std::string> steps;
    std::int16_t resultShown;
};

// Control codes count as keys here: 8, 26 and 27 clear a shown result just as a digit does. While
// the user is typing, a character gives an empty answer, even one that cannot be part of a number,
// such as the Cyrillic letter.
const CharacterCase characterCases[] = {
    {"DigitAfterAResultClears", true, u'5', {"clear"}, 0},
    {"BackspaceAfterAResultClears", true, 8, {"clear"}, 0},
    {"EscapeAfterAResultClears", true, 27, {"clear"}, 0},
    {"CtrlZAfterAResultClears", true, 26, {"clear"}, 0},
    {"DigitWhileTypingChangesNothing", false, u'5', {}, 0},
    {"CyrillicWhileTypingChangesNothing", false, u'ж', {}, 0},
};

class FormCharacter : public testing::TestWithParam<CharacterCase> {};

TEST_P(FormCharacter, ClearsOnlyTheFirstKeyAfterAResult) {
    const CharacterCase& row = GetParam();
    Form form("dd.MM.yyyy");
    // The result is produced in the Celsius field and the key then goes to Fahrenheit, so the
    // clearing is shown not to depend on the field that was calculated. The three boxes are off to
    // leave out the report.
    if (row.afterResult)
        form.character(Scale::Celsius, enter, screen({"1", "", "", ""}, false, false, false));
    EXPECT_EQ(describe(form.character(Scale::Fahrenheit, row.code, screen({"1", "", "", ""}))),
              row.steps);
    // The clearing key itself resets the flag, which is why the key after it gets an empty answer.
    EXPECT_EQ(form.resultShown(), row.resultShown);
    // The next key is typing again: nothing to clear.
    EXPECT_TRUE(form.character(Scale::Fahrenheit, u'6', screen({"", "", "", ""})).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, FormCharacter, testing::ValuesIn(characterCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Two events clear the fields, but they treat the flag differently: a character resets resultShown
// to 0, a move of the focus leaves it at 1.
TEST(FormFocus, AMoveIntoAFieldClearsAndKeepsResultShown) {
    Form form("dd.MM.yyyy");
    form.character(Scale::Celsius, enter, screen({"1", "", "", ""}, false, false, false));
    EXPECT_EQ(describe(form.focusEntered()), std::vector<std::string>{"clear"});
    // The field is empty but the flag still stands: the next key clears again.
    EXPECT_EQ(form.resultShown(), 1);
}

// Enter is the one character in these tests that does not clear a shown result. If it did, the
// user could not recalculate from the values on screen.
TEST(FormEnter, EnterAfterAResultCalculatesWithoutClearing) {
    Form form("dd.MM.yyyy");
    form.character(Scale::Celsius, enter, screen({"1", "", "", ""}, false, false, false));
    const auto steps = describe(form.character(
        Scale::Celsius, enter, screen({"1", "33.8", "0.8", "274.15"}, false, false, false)));
    // Must be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "Text1=1");
}

// ---- Languages ----

struct LanguageCase {
    const char* name;
    // The number as it was stored, not limited to 0 and 1; the rows also load 7 and -1.
    LangFlag loaded;
    std::vector<std::string> start; // Timer4
    std::vector<std::string> press; // then Command1
    // The value after the press, which is also the one handed out in the "store" step.
    LangFlag flagAfterPress;
};

// Only 1 stands for English. The button turns 0 into 1 and any other value in the table into 0, so
// a form that loaded 7 starts in Russian and the first press leaves it in Russian; the second
// would switch to English. The focus goes with the language: Text1 for Russian, Text2 for English.
const LanguageCase languageCases[] = {
    {"RussianFlag", 0, {"rus, focus Text1"}, {"lat, focus Text2", "store 1"}, 1},
    {"EnglishFlag", 1, {"lat, focus Text2"}, {"rus, focus Text1", "store 0"}, 0},
    {"AnyOtherFlagStartsRussianAndTogglesToRussian",
     7,
     {"rus, focus Text1"},
     {"rus, focus Text1", "store 0"},
     0},
    {"NegativeFlagStartsRussian", -1, {"rus, focus Text1"}, {"rus, focus Text1", "store 0"}, 0},
};

class FormLanguage : public testing::TestWithParam<LanguageCase> {};

// The order matters: the flag is loaded first, the timer step then applies it, and the button
// toggles from there.
TEST_P(FormLanguage, Timer4AppliesTheFlagAndCommand1TogglesIt) {
    const LanguageCase& row = GetParam();
    Form form("dd.MM.yyyy");
    EXPECT_EQ(form.language(), Language::Russian); // design time
    form.languageLoaded(row.loaded);
    EXPECT_EQ(describe(form.rememberedLanguageDue()), row.start);
    // The expectation goes through languageOf, so the form and that function must agree on the odd
    // values as well.
    EXPECT_EQ(form.language(), languageOf(row.loaded));
    EXPECT_EQ(describe(form.languageButtonPressed()), row.press);
    EXPECT_EQ(form.langFlag(), row.flagAfterPress);
    EXPECT_EQ(form.language(), languageOf(row.flagAfterPress));
}

INSTANTIATE_TEST_SUITE_P(Table, FormLanguage, testing::ValuesIn(languageCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Timers and the about window ----

TEST(FormTimers, Timer5OpensTheAboutWindowEveryFortiethTick) {
    Form form("dd.MM.yyyy");
    // The second round shows that the count starts again from zero after the window has been
    // opened, and not just once.
    for (int round = 0; round < 2; ++round) {
        // 39 ticks with an empty answer; the fortieth opens the window and resets the count.
        for (int tick = 1; tick < 40; ++tick)
            ASSERT_TRUE(form.aboutTimerTicked().empty()) << "tick " << tick;
        EXPECT_EQ(form.aboutTicks(), 39);
        EXPECT_EQ(describe(form.aboutTimerTicked()), std::vector<std::string>{"about by itself"});
        EXPECT_EQ(form.aboutTicks(), 0);
    }
}

TEST(FormTimers, EachTickAnswersWithItsStep) {
    Form form("dd.MM.yyyy");
    EXPECT_EQ(describe(form.warningTimedOut()), std::vector<std::string>{"close warning"});
    EXPECT_EQ(describe(form.animationTicked()), std::vector<std::string>{"face"});
    EXPECT_EQ(describe(form.faceClicked()), std::vector<std::string>{"about by click"});
    // The clock tick gives no step for the window. It only renews the stamp that later report
    // lines use.
    EXPECT_TRUE(form.clockTicked(fixedClock).empty());
    EXPECT_EQ(form.nowStamp(), stamp);
}

// One form is used for both lines, so the only thing that changes between the two presses is the
// tick. The second Enter arrives with a result already shown and still calculates.
TEST(FormTimers, TheLineTakesTheStampOfTheLatestTimer1Tick) {
    Form form("dd.MM.yyyy");
    const FormScreen boxes = screen({"0", "", "", ""}, false, true, true);
    // Before the first tick the stamp is empty.
    EXPECT_EQ(describe(form.character(Scale::Celsius, enter, boxes)).back(),
              "report clipboard: 0° C =  32° F =  0° R =  273.15° K\r\n");
    form.clockTicked(fixedClock);
    EXPECT_EQ(describe(form.character(Scale::Celsius, enter, boxes)).back(),
              "report clipboard: 0° C =  32° F =  0° R =  273.15° K" + stamp + "\r\n");
}

// ---- What the report's outputs found ----

// An event from the report's outputs, as the window forwards it.
struct OutputEvent {
    enum class Kind : std::uint8_t {
        Appended,
        SavesReturned,
        Dismissed,
        Closing,
        EndedWithoutClose
    } kind;
    // The number of the save that carries this line. 0 means that the line is not going to the
    // file, so no later result will refer to it.
    std::uint64_t save = 0;     // Appended
    bool clipboardTaken = true; // Appended
    // Used by SavesReturned and by EndedWithoutClose. One event can bring several results, which
    // are handled in order.
    std::vector<ReportWriter::Result> results = {};
    // True when lines are still waiting because another window is writing the file.
    bool savesHeld = false; // Closing
};

const std::string reportPath = "/home/u/Рабочий стол/gradix.txt";

// The number means that all lines up to this save are covered: saved(2) also settles save 1 if the
// two were written together. An empty error means success.
ReportWriter::Result saved(std::uint64_t upTo) {
    return {upTo, reportPath, {}};
}
// The system's own text is carried along and ends up after the colon in the message to the user.
ReportWriter::Result diskFull(std::uint64_t upTo) {
    return {upTo, reportPath, {FileError::DiskFull, "No space left on device"}};
}
// Kept apart from other failures because the lines are not lost yet: they are written once the
// other window closes, so the user gets a different message.
ReportWriter::Result inUse(std::uint64_t upTo) {
    return {upTo, reportPath, {FileError::InUse, {}}};
}
OutputEvent appended(std::uint64_t save, bool clipboardTaken = true) {
    return {OutputEvent::Kind::Appended, save, clipboardTaken};
}
OutputEvent returned(std::vector<ReportWriter::Result> results) {
    return {OutputEvent::Kind::SavesReturned, 0, true, std::move(results)};
}
const OutputEvent dismissed{OutputEvent::Kind::Dismissed};
OutputEvent closing(bool savesHeld) {
    return {OutputEvent::Kind::Closing, 0, true, {}, savesHeld};
}
OutputEvent ended(std::vector<ReportWriter::Result> results) {
    return {OutputEvent::Kind::EndedWithoutClose, 0, true, std::move(results)};
}

// The expected texts are Russian because a new Form starts in that language and the table test
// never loads a flag.
const std::string notSaved =
    "Не удалось сохранить отчёт в файл «" + reportPath + "»: No space left on device";
const std::string clipboardFailed = "Не удалось поместить отчёт в буфер обмена.";
const std::string writtenElsewhere = "Отчёт в файл «" + reportPath +
                                     "» уже записывает другое окно Градикса. Это окно сохранит "
                                     "свои строки, когда то окно будет закрыто.";
// The final form of the in-use message. It is for the end of the window's life, when waiting for
// the other window can no longer help.
const std::string leftUnsaved = "Отчёт этого окна не сохранён: файл «" + reportPath +
                                "» всё ещё записывает другое окно Градикса.";

// A sequence of events sent to one form, with the steps of all answers joined. An event that
// should stay silent adds nothing, so the list does not show which event a step came from.
struct OutputCase {
    const char* name;
    std::vector<OutputEvent> events;
    std::vector<std::string> steps; // every answer's steps, one after another
};

// A clipboard failure waits for the save of its own line, so that both problems share one box.
// With saves 1 and 2 under way and a failure on 2, saved(1) tells nothing and saved(2) brings the
// message. Only one box is open at a time: two disk failures and a clipboard failure give one box
// at once and one after each of the next two dismissals, and further dismissals give nothing. The
// in-use message appears once per form, even when a save succeeds in between.
const OutputCase outputCases[] = {
    {"ASavedLineTellsNothing", {appended(1), returned({saved(1)})}, {}},
    {"AFailedSaveIsTold", {appended(1), returned({diskFull(1)})}, {"tell: " + notSaved}},
    {"AClipboardFailureWithoutASaveIsToldAtOnce",
     {appended(0, false)},
     {"tell: " + clipboardFailed}},
    {"AClipboardFailureIsToldInTheBoxOfItsFailedSave",
     {appended(1, false), returned({diskFull(1)})},
     {"tell: " + notSaved + "\n\n" + clipboardFailed}},
    {"AClipboardFailureWaitsForTheSaveThatCarriesItsLine",
     {appended(1), appended(2, false), returned({saved(1)}), returned({saved(2)}), appended(3),
      returned({saved(3)})},
     {"tell: " + clipboardFailed}},
    {"ACoalescedSaveCarriesAnEarlierClipboardFailure",
     {appended(1, false), appended(2), returned({saved(2)})},
     {"tell: " + clipboardFailed}},
    {"OneBoxAtATimeTheRestAfterIt",
     {returned({diskFull(1), diskFull(2)}), appended(0, false), dismissed, dismissed, dismissed,
      dismissed},
     {"tell: " + notSaved, "tell: " + notSaved, "tell: " + clipboardFailed}},
    {"AnotherInstanceWritingTheFileIsToldOnce",
     {returned({inUse(1)}), dismissed, returned({inUse(2)}), returned({saved(2)}),
      returned({inUse(3)})},
     {"tell: " + writtenElsewhere}},
    {"ItsClipboardFailureIsStillToldWithItsSave",
     {returned({inUse(1)}), dismissed, appended(2, false), returned({inUse(2)})},
     {"tell: " + writtenElsewhere, "tell: " + clipboardFailed}},
    {"ClosingWhileTheSavesAreHeldSaysTheReportWasNotSaved",
     {closing(false), closing(true)},
     {"tell: " + leftUnsaved}},
    {"ClosingWithABoxOpenTellsAfterIt",
     {returned({diskFull(1)}), closing(true), dismissed},
     {"tell: " + notSaved, "tell: " + leftUnsaved}},
    {"AnEndWithoutACloseLogsEachFailure",
     {ended({saved(1), diskFull(2), inUse(3)})},
     {"log: " + notSaved, "log: " + leftUnsaved}},
};

class FormOutputs : public testing::TestWithParam<OutputCase> {};

TEST_P(FormOutputs, TellWhatTheSavesAndTheClipboardFound) {
    const OutputCase& row = GetParam();
    // The form lives through all events of the row, since queued messages and the remembered
    // in-use notice are what is being tested.
    Form form("dd.MM.yyyy");
    std::vector<std::string> steps;
    for (const OutputEvent& event : row.events) {
        // Declared inside the loop, so the steps of one event cannot be counted again for the
        // next.
        FormAnswer answer;
        switch (event.kind) {
        case OutputEvent::Kind::Appended:
            answer = form.reportAppended(event.save, event.clipboardTaken);
            break;
        case OutputEvent::Kind::SavesReturned:
            answer = form.savesReturned(event.results);
            break;
        case OutputEvent::Kind::Dismissed:
            answer = form.messageDismissed();
            break;
        case OutputEvent::Kind::Closing:
            // The path is passed in because no result comes with this event, yet the message has
            // to name the file.
            answer = form.windowClosing(event.savesHeld, reportPath);
            break;
        case OutputEvent::Kind::EndedWithoutClose:
            // With no window left to show a box, failures come back as log steps, all in one
            // answer and without waiting for a dismissal. A file in use gets the final wording
            // here.
            answer = form.endedWithoutClose(event.results);
            break;
        }
        for (const std::string& line : describe(answer))
            steps.push_back(line);
    }
    EXPECT_EQ(steps, row.steps);
}

INSTANTIATE_TEST_SUITE_P(Table, FormOutputs, testing::ValuesIn(outputCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FormOutputs, TheMessagesSpeakTheLanguageOnScreen) {
    Form form("dd.MM.yyyy");
    form.languageLoaded(1);
    // Loading the flag and applying it are separate steps; after both, the messages are in
    // English.
    form.rememberedLanguageDue();
    // Save number 0 means there is no result to wait for, so the message comes back in this very
    // answer.
    EXPECT_EQ(describe(form.reportAppended(0, false)),
              std::vector<std::string>{"tell: The report could not be put on the clipboard."});
}

} // namespace
} // namespace gradix
