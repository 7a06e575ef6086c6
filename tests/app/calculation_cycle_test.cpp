// SPDX-License-Identifier: MIT
// The keystroke-driven cycle through the real window: Enter converts, the first
// other key or any move of the focus into a field empties the fields.

#include "window_fixture.h"

#include <QApplication>
#include <QTest>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

using Texts = std::array<QString, 4>;

// Adds nothing to the fixture but a suite name; the helpers come from WindowTest, and GoogleTest
// builds a new fixture object for each test.
class CalculationCycle : public WindowTest {};

// The typed field keeps its own text, with a decimal comma turned into a point, while the other
// three receive computed numbers. For 36,6 °C these are 36.6 × 1.8 + 32 = 97.88, 36.6 × 0.8 =
// 29.28 and 36.6 + 273.15 = 309.75. A computed number that is not negative starts with a space in
// the place of the sign, so " 212" and "-273.15" are both exact expectations.
TEST_F(CalculationCycle, EnterFillsTheOtherFieldsFromEachScale) {
    struct Row {
        const char* name;
        Scale field;
        QString typed;
        // In the order Celsius, Fahrenheit, Reaumur, Kelvin, whichever field was typed into.
        Texts expected;
    };
    // The Fahrenheit row fixes the rounding: (0 − 32) / 1.8 is shown with 15 significant digits as
    // -17.7777777777778. The last row shows that reading stops at the first character that cannot
    // belong to the number: "100abc" converts as 100, yet the field keeps the letters.
    const Row rows[] = {
        {"decimal comma in Celsius",
         Scale::Celsius,
         QStringLiteral("36,6"),
         {QStringLiteral("36.6"), QStringLiteral(" 97.88"), QStringLiteral(" 29.28"),
          QStringLiteral(" 309.75")}},
        {"Fahrenheit",
         Scale::Fahrenheit,
         QStringLiteral("0"),
         {QStringLiteral("-17.7777777777778"), QStringLiteral("0"),
          QStringLiteral("-14.2222222222222"), QStringLiteral(" 255.372222222222")}},
        {"Reaumur",
         Scale::Reaumur,
         QStringLiteral("80"),
         {QStringLiteral(" 100"), QStringLiteral(" 212"), QStringLiteral("80"),
          QStringLiteral(" 373.15")}},
        {"Kelvin at absolute zero",
         Scale::Kelvin,
         QStringLiteral("0"),
         {QStringLiteral("-273.15"), QStringLiteral("-459.67"), QStringLiteral("-218.52"),
          QStringLiteral("0")}},
        {"text after the number",
         Scale::Celsius,
         QStringLiteral("100abc"),
         {QStringLiteral("100abc"), QStringLiteral(" 212"), QStringLiteral(" 80"),
          QStringLiteral(" 373.15")}},
    };
    open();
    // One window serves all rows, so from the second row on a calculation starts while the
    // previous result is still displayed. Anything left over from that result would show up in the
    // comparison of all four texts.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calculate(row.field, row.typed);
        EXPECT_EQ(texts(), row.expected);
        EXPECT_TRUE(holdsAResult(row.field));
    }
}

// No text counts as the number 0, giving 32, 0 and 273.15 in the other fields. The field itself
// stays empty instead of being filled with a zero, and the state afterwards is the same as after
// any other result.
TEST_F(CalculationCycle, EnterInAnEmptyFieldReadsZero) {
    open();
    controls().field(Scale::Celsius)->setFocus();
    pressEnter(controls().field(Scale::Celsius));
    EXPECT_EQ(texts(), (Texts{QString(), QStringLiteral(" 32"), QStringLiteral(" 0"),
                              QStringLiteral(" 273.15")}));
    EXPECT_TRUE(holdsAResult(Scale::Celsius));
}

// Enter is the exception to the rule that the first key after a result empties the fields. If it
// emptied them too, the second calculation would read an empty field as 0 and show 32 instead of
// 212.
TEST_F(CalculationCycle, EnterTwiceRecomputesWithoutClearing) {
    open();
    calculate(Scale::Celsius, QStringLiteral("100"));
    pressEnter(controls().field(Scale::Celsius));
    EXPECT_EQ(texts(), (Texts{QStringLiteral("100"), QStringLiteral(" 212"), QStringLiteral(" 80"),
                              QStringLiteral(" 373.15")}));
    // Both calculations reached the clipboard report, with the same line.
    const std::string report = clipboardText();
    // The two spaces after an equals sign are the separator and the sign place of a number that is
    // not negative; the typed 100 has no sign place.
    const std::string line = "100° C =  212° F =  80° R =  373.15° K";
    const auto first = report.find(line);
    ASSERT_NE(first, std::string::npos);
    // The search resumes one character after the first hit, so the same occurrence cannot be
    // counted twice. It fails if the second calculation replaced the first line instead of adding
    // one.
    EXPECT_NE(report.find(line, first + 1), std::string::npos);
}

// The key both empties the four fields and then acts on the empty one: "5" after 100 leaves "5",
// not "1005". Backspace, Escape and Ctrl+A count as characters here although they leave no text
// behind, so they also end the result state.
TEST_F(CalculationCycle, TheFirstCharacterAfterAResultStartsANewValue) {
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString left; // what the typed field holds afterwards
    };
    const Row rows[] = {
        {"digit", Qt::Key_5, Qt::NoModifier, QStringLiteral("5")},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, QString()},
        {"escape", Qt::Key_Escape, Qt::NoModifier, QString()},
        {"control letter", Qt::Key_A, Qt::ControlModifier, QString()},
    };
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new result is needed for every row, because the key pressed in the row before has
        // ended the previous one.
        calculate(Scale::Celsius, QStringLiteral("100"));
        QTest::keyClick(controls().field(Scale::Celsius), row.key, row.modifiers);
        EXPECT_EQ(texts(), (Texts{row.left, QString(), QString(), QString()}));
        EXPECT_FALSE(holdsAResult(Scale::Celsius));
    }
}

// These keys must not be mistaken for the start of a new value, or moving the cursor through a
// result would destroy it.
TEST_F(CalculationCycle, KeysWithoutACharacterKeepTheResult) {
    const std::pair<const char*, Qt::Key> keys[] = {
        {"left", Qt::Key_Left},     {"right", Qt::Key_Right}, {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},     {"home", Qt::Key_Home},   {"end", Qt::Key_End},
        {"delete", Qt::Key_Delete}, {"shift", Qt::Key_Shift}, {"F5", Qt::Key_F5},
    };
    open();
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        calculate(Scale::Celsius, QStringLiteral("100"));
        const Texts shown = texts();
        QTest::keyClick(controls().field(Scale::Celsius), key);
        // Indexes 1 and 3 are the computed Fahrenheit and Kelvin texts. Emptying would reach them,
        // whatever the key itself does inside the Celsius field.
        EXPECT_EQ(texts()[1], shown[1]);
        EXPECT_EQ(texts()[3], shown[3]);
        EXPECT_TRUE(holdsAResult(Scale::Celsius));
    }
}

TEST_F(CalculationCycle, AltAndCtrlCombinationsWithoutACharacterDoNothing) {
    // Alt+letter and Ctrl+digit make no character: a result stays, and while
    // editing they type nothing.
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Row rows[] = {
        {"Alt+letter", Qt::Key_A, Qt::AltModifier},
        {"Alt+Shift+letter", Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier},
        {"Alt+digit", Qt::Key_5, Qt::AltModifier},
        {"Ctrl+digit", Qt::Key_1, Qt::ControlModifier},
        {"Ctrl+Shift+digit", Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+comma", Qt::Key_Comma, Qt::ControlModifier},
        {"logo key+letter", Qt::Key_E, Qt::MetaModifier},
    };
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calculate(Scale::Celsius, QStringLiteral("100"));
        const Texts result = texts();
        QTest::keyClick(controls().field(Scale::Celsius), row.key, row.modifiers);
        EXPECT_EQ(texts(), result);
        EXPECT_TRUE(holdsAResult(Scale::Celsius));
    }
    // The click empties the fields but leaves the result state on; the "1" typed next ends it and
    // the "2" is added to it. The second loop therefore runs in the editing state, with "12" as
    // the text to preserve.
    clickInto(controls().field(Scale::Reaumur));
    type(controls().field(Scale::Reaumur), QStringLiteral("12"));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " while editing");
        QTest::keyClick(controls().field(Scale::Reaumur), row.key, row.modifiers);
        // A combination that wrongly made a character would show here at once, for instance Alt+5
        // as "125".
        EXPECT_EQ(text(Scale::Reaumur), QStringLiteral("12"));
    }
}

TEST_F(CalculationCycle, NothingTheProgramWroteIntoAFieldCanBeUndone) {
    // Emptying the fields, the comma normalisation and the results are set
    // by the program: the undo buffers hold none of it, nor what was before.
    struct Row {
        const char* name;
        // The fixture and its controls come in as arguments, so the lambdas in the table need no
        // captures.
        std::function<void(WindowTest&, const Form1Controls&)> steps;
    };
    // Every row ends with the focus in Celsius and the result state on, which the checks after the
    // steps rely on. The last row calculates twice so that a result is also written over an
    // earlier result and over a comma that was normalised.
    const Row rows[] = {
        {"the emptying after a result",
         [](WindowTest& t, const Form1Controls&) {
             t.calculate(Scale::Celsius, QStringLiteral("100"));
         }},
        {"the emptying on a move of the focus",
         [](WindowTest& t, const Form1Controls& c) {
             t.clickInto(c.field(Scale::Celsius));
             t.type(c.field(Scale::Celsius), QStringLiteral("5"));
             t.clickInto(c.field(Scale::Fahrenheit));
             t.clickInto(c.field(Scale::Celsius));
         }},
        {"the results and a normalised comma",
         [](WindowTest& t, const Form1Controls& c) {
             t.clickInto(c.field(Scale::Fahrenheit));
             t.type(c.field(Scale::Fahrenheit), QStringLiteral("7"));
             t.calculate(Scale::Celsius, QStringLiteral("36,6"));
             t.calculate(Scale::Celsius, QStringLiteral("1"));
         }},
    };
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Whichever field had the focus, at least one of these two clicks moves it and so empties
        // what the previous row left. Ending in Reaumur makes a later click into Celsius a real
        // move of the focus.
        clickInto(controls().field(Scale::Kelvin));
        clickInto(controls().field(Scale::Reaumur));
        row.steps(*this, controls());
        EntryField* focused = controls().field(Scale::Celsius);
        // Clicking into Celsius at this point to put the focus right would itself empty the fields
        // and hide what the steps left behind.
        ASSERT_TRUE(focused->hasFocus());
        for (Scale s : allScales) {
            SCOPED_TRACE(controls().field(s)->objectName().toStdString());
            // All four buffers are checked, since the program writes into fields that the user
            // never typed in, and each field keeps its own history.
            EXPECT_FALSE(controls().field(s)->isUndoAvailable());
            EXPECT_FALSE(controls().field(s)->isRedoAvailable());
        }
        // Ctrl+Z is a character: after a result it empties the fields, and it
        // brings back nothing, nor does Ctrl+Y.
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(texts(), Texts{});
        QTest::keyClick(focused, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(texts(), Texts{});
    }
}

// The text goes from "12" to "1" to "15". Were Backspace or the following digit treated as the
// first key after a result, the field would end up with just "5".
TEST_F(CalculationCycle, TypingWhileEditingNeverClears) {
    open();
    clickInto(controls().field(Scale::Fahrenheit));
    type(controls().field(Scale::Fahrenheit), QStringLiteral("12"));
    QTest::keyClick(controls().field(Scale::Fahrenheit), Qt::Key_Backspace);
    type(controls().field(Scale::Fahrenheit), QStringLiteral("5"));
    EXPECT_EQ(text(Scale::Fahrenheit), QStringLiteral("15"));
}

// Keyboard and mouse moves have the same effect, and it includes the field that is entered and the
// one that is left. Tab goes from Celsius to Fahrenheit, while Shift+Tab wraps round from Celsius
// to Kelvin.
TEST_F(CalculationCycle, MovingTheFocusIntoAFieldEmptiesAllFour) {
    struct Row {
        const char* name;
        std::function<void(WindowTest&, const Form1Controls&)> move;
        Scale landsIn;
    };
    const Row rows[] = {
        {"Tab",
         [](WindowTest&, const Form1Controls& c) {
             QTest::keyClick(c.field(Scale::Celsius), Qt::Key_Tab);
         },
         Scale::Fahrenheit},
        {"Shift+Tab",
         [](WindowTest&, const Form1Controls& c) {
             // Qt reports Shift+Tab as a key of its own, Key_Backtab, so sending Key_Tab with the
             // Shift modifier would not imitate the real key press.
             QTest::keyClick(c.field(Scale::Celsius), Qt::Key_Backtab, Qt::ShiftModifier);
         },
         Scale::Kelvin},
        {"click",
         [](WindowTest& t, const Form1Controls& c) { t.clickInto(c.field(Scale::Reaumur)); },
         Scale::Reaumur},
    };
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calculate(Scale::Celsius, QStringLiteral("100"));
        row.move(*this, controls());
        EXPECT_TRUE(controls().field(row.landsIn)->hasFocus());
        EXPECT_EQ(texts(), Texts{});
        // The state stays "showing a result": the next key empties once more.
        EXPECT_TRUE(holdsAResult(row.landsIn));
    }
}

// Activating the window again gives Celsius the focus without the user having moved between
// fields. That kind of focus change must not empty anything, or switching to another program to
// use a result would lose it.
TEST_F(CalculationCycle, ComingBackToTheWindowKeepsTheResult) {
    open();
    calculate(Scale::Celsius, QStringLiteral("100"));
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is asynchronous. Without waiting here and after the return, the checks could run
    // before the focus had left and come back, and would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    EXPECT_TRUE(controls().field(Scale::Celsius)->hasFocus());
    EXPECT_EQ(text(Scale::Fahrenheit), QStringLiteral(" 212"));
}

// Nothing of a refused calculation takes effect: no field is computed, no line is added to the
// report and the state stays "editing". One message tells the user. The other fields are empty
// because typing the first character had already emptied the result for 10.
TEST_F(CalculationCycle, AValueBeyondTheDoubleRangeIsRefusedWhole) {
    open();
    calculate(Scale::Celsius, QStringLiteral("10"));
    // Taken after a successful calculation, so an added line as well as a lost report would break
    // the later comparison.
    const std::string reportBefore = clipboardText();
    // Typing starts a new value; the comma is still normalised.
    EntryField* field = controls().field(Scale::Celsius);
    type(field, QStringLiteral("1,5E+400"));
    pressEnter(field);
    EXPECT_EQ(texts(), (Texts{QStringLiteral("1.5E+400"), QString(), QString(), QString()}));
    EXPECT_EQ(clipboardText(), reportBefore);
    // As no result is held, the next key edits the refused text instead of emptying it.
    EXPECT_FALSE(holdsAResult(Scale::Celsius));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), QStringLiteral("Значение вне допустимого диапазона"));
}

// Here the input is a valid double and the overflow happens on the way: 1E+308 × 1.8 is about
// 1.8E+308, just above the largest double of about 1.797E+308. The check therefore has to cover
// the computed values as well as the number read.
TEST_F(CalculationCycle, AResultOutsideTheRangeIsRefusedInTheLanguageShown) {
    open();
    QTest::mouseClick(controls().Command1, Qt::LeftButton); // English
    calculate(Scale::Celsius, QStringLiteral("1E+308"));
    EXPECT_EQ(text(Scale::Fahrenheit), QString());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), QStringLiteral("The value is out of range"));
}

TEST_F(CalculationCycle, FieldsTakeTextsOfAnyLength) {
    open();
    EntryField* field = controls().field(Scale::Celsius);
    // The text is 40003 characters long, more than the 32767 that a QLineEdit accepts by default.
    // It is set directly, as typing it would take one event per character.
    QString longText = QStringLiteral("1,5");
    longText += QString(40000, QLatin1Char(','));
    field->setText(longText);
    // Stops here if the text was cut, so that the equal lengths after Enter really speak for the
    // whole text.
    ASSERT_EQ(field->text().size(), longText.size());
    field->setFocus();
    pressEnter(field);
    // Each comma becomes one point, so the length stays the same. Reading stops at the second
    // point, and 1.5 × 1.8 + 32 gives 34.7.
    EXPECT_EQ(field->text().size(), longText.size());
    EXPECT_FALSE(field->text().contains(QLatin1Char(',')));
    EXPECT_EQ(text(Scale::Fahrenheit), QStringLiteral(" 34.7"));
}

} // namespace
