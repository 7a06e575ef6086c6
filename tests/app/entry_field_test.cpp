// SPDX-License-Identifier: MIT
// What an entry field takes in, however the text arrives: a single-line field
// never holds a line break or a control character, so the value read and the
// value reported are the same one line.

#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <string_view>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

using Texts = std::array<QString, 4>;
using namespace std::string_view_literals;

// A text with NUL characters in it, which a C string could not hold.
QString utf16(std::u16string_view text) {
    // The length is passed explicitly; without it fromUtf16 would stop at the first NUL, and a
    // text beginning with one would arrive empty.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The insertion helpers are static and share one signature, so that plain function pointers to
// them fit into the table of ways below. They are public because that table lies outside the
// class.
class EntryFieldText : public WindowTest {
public:
    EntryField* celsius() const { return controls().field(Scale::Celsius); }

    // Each way a text comes into the field besides typing it.
    static void pasteWithCtrlV(EntryField* field, const QString& text) {
        // This replaces whatever the clipboard held, including a report from an earlier
        // calculation, so a test must read the report before pasting or after the next
        // calculation.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    static void pasteWithShiftInsert(EntryField* field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    }
    static void drop(EntryField* field, const QString& text) {
        // It can live on the stack because sendEvent returns only after the field has handled the
        // event.
        QMimeData data;
        data.setText(text);
        const QPointF at = QRectF(field->rect()).center();
        // A real drag delivers enter, move and drop in this order, and the field may decide on the
        // first two whether it takes the data at all.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &dropped);
        // Without this check a refused drop would pass the row that expects an empty field.
        EXPECT_TRUE(dropped.isAccepted());
    }
    static void commitFromInputMethod(EntryField* field, const QString& text) {
        QInputMethodEvent event;
        // A commit without any composed text before it, as when an input method delivers a
        // finished text at once.
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    }
    // A screen reader's or an on-screen keyboard's insertion.
    static void insertByAssistiveTechnology(EntryField* field, const QString& text) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        // A fatal assertion leaves just this helper, not the test that called it; the caller's
        // comparison of the text then runs on an unchanged field.
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->editableTextInterface(), nullptr);
        accessible->editableTextInterface()->insertText(field->cursorPosition(), text);
    }
};

struct Way {
    const char* name;
    // A plain function pointer is enough, as the ways keep no state of their own.
    void (*insert)(EntryField*, const QString&);
};
const Way ways[] = {
    {"paste with Ctrl+V", &EntryFieldText::pasteWithCtrlV},
    {"paste with Shift+Insert", &EntryFieldText::pasteWithShiftInsert},
    {"drag and drop", &EntryFieldText::drop},
    {"input method", &EntryFieldText::commitFromInputMethod},
    {"assistive technology", &EntryFieldText::insertByAssistiveTechnology},
};

// The five ways reach the field by different routes, so each is combined with all nine texts: a
// filter placed on pasting alone would fail for the input method or the screen reader.
TEST_F(EntryFieldText, LineBreaksAndControlCharactersNeverEnter) {
    struct Row {
        const char* name;
        QString inserted;
        QString kept;
    };
    // Removed characters leave no gap and no space, so "5\r\n6" becomes "56". The comma in "310,5"
    // stays, as it is normalised on Enter and not on entry. The characters past the BMP take two
    // UTF-16 units each, so a filter has to judge whole code points; looking at single units, it
    // would miss them.
    const Row rows[] = {
        {"CR LF", QStringLiteral("5\r\n6"), QStringLiteral("56")},
        {"LF", QStringLiteral("1\n000"), QStringLiteral("1000")},
        {"bare CR and a trailing line break", QStringLiteral("7\r8\r\n"), QStringLiteral("78")},
        {"NUL, ESC, DEL, tab", utf16(u"\u00003\u001b1\u007f0\t,5"sv), QStringLiteral("310,5")},
        {"C1 controls, the Unicode line and paragraph separators",
         utf16(u"-4\u00850\u009b1\u20282\u2029"sv), QStringLiteral("-4012")},
        {"nothing but controls", QStringLiteral("\r\n\t\x1b"), QString()},
        {"format characters: overrides, isolates, zero-width ones, soft hyphen",
         utf16(u"\u202e1\u202c\u2066-\u2069\u200b4\u200f\u2060\ufeff0\u00ad"sv),
         QStringLiteral("1-40")},
        {"format characters past the BMP", utf16(u"9\U000E0031\U000E007F"sv), QStringLiteral("9")},
        {"text without controls is taken as it is", QStringLiteral(" 1,5E+3 °"),
         QStringLiteral(" 1,5E+3 °")},
    };
    open();
    for (const Way& way : ways) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(way.name) + ": " + row.name);
            // Moving the focus in empties the fields.
            clickInto(controls().field(Scale::Kelvin));
            clickInto(celsius());
            // Fatal, because text left from the previous row would mix with the inserted one and
            // blur which way failed.
            ASSERT_EQ(celsius()->text(), QString());
            way.insert(celsius(), row.inserted);
            EXPECT_EQ(celsius()->text().toStdString(), row.kept.toStdString());
        }
    }
}

// With the cursor between 1 and 9, the five pasted characters add just "2". The cursor must
// advance by what was kept, to position 2; counting the raw text would give 6, and the "5" typed
// next would land in the wrong place.
TEST_F(EntryFieldText, APasteLandsAtTheCursorWithoutItsLineBreaks) {
    open();
    clickInto(celsius());
    type(celsius(), QStringLiteral("19"));
    QTest::keyClick(celsius(), Qt::Key_Left);
    pasteWithCtrlV(celsius(), QStringLiteral("\r\n2\r\n"));
    EXPECT_EQ(celsius()->text(), QStringLiteral("129"));
    EXPECT_EQ(celsius()->cursorPosition(), 2);
    type(celsius(), QStringLiteral("5"));
    EXPECT_EQ(celsius()->text(), QStringLiteral("1259"));
}

TEST_F(EntryFieldText, APastedValueIsReportedAsTheTextConverted) {
    open();
    // Clicks near the left edge, at half the height, where the box itself is drawn; the assertion
    // below makes sure that the click took effect.
    QTest::mouseClick(controls().Check1, Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, controls().Check1->height() / 2));
    ASSERT_TRUE(controls().Check1->isChecked());
    clickInto(celsius());
    pasteWithCtrlV(celsius(), QStringLiteral("5\r\n6"));
    pressEnter(celsius());
    // The digits on both sides of the removed break form one number: 56 × 1.8 + 32 = 132.8, 56 ×
    // 0.8 = 44.8 and 56 + 273.15 = 329.15.
    EXPECT_EQ(texts(), (Texts{QStringLiteral("56"), QStringLiteral(" 132.8"),
                              QStringLiteral(" 44.8"), QStringLiteral(" 329.15")}));
    // One line per calculation, in the file and on the clipboard.
    const std::string line = "56° C =  132.8° F =  44.8° R =  329.15° K\r\n";
    const std::string clip = clipboardText();
    // Guarantees that something precedes the line, so that the first break found below ends that
    // heading and not the line itself.
    ASSERT_GT(clip.size(), line.size());
    // Comparing everything after the heading, and not searching for the line, also catches a value
    // split over two lines.
    EXPECT_EQ(clip.substr(clip.find("\r\n") + 2), line);
    QFile file(russianDesktop() + QStringLiteral("/gradix.txt"));
    // Opened without text mode, so the CR LF pairs are compared as the bytes in the file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file has one more CR LF after the line than the clipboard has.
    EXPECT_EQ(written.mid(written.indexOf("\r\n") + 2).toStdString(), line + "\r\n");
}

// The decision to empty a result depends on what remains after filtering, not on an event having
// arrived. Otherwise a stray line break from an input method would wipe out a result without
// putting anything in its place.
TEST_F(EntryFieldText, AnInputMethodsLineBreakIsNoCharacterForTheCycle) {
    open();
    calculate(Scale::Celsius, QStringLiteral("100"));
    const Texts result = texts();
    const std::string report = clipboardText();
    // Nothing enters, so nothing empties the result and nothing is calculated.
    commitFromInputMethod(celsius(), QStringLiteral("\r\n"));
    EXPECT_EQ(texts(), result);
    EXPECT_EQ(clipboardText(), report);
    // The first character that does enter starts a new value: the result was
    // still held, as the other three fields emptied show.
    commitFromInputMethod(celsius(), QStringLiteral("\n7"));
    // The break is dropped and the 7 acts like a typed first character: it empties all four
    // fields, then enters.
    EXPECT_EQ(texts(), (Texts{QStringLiteral("7"), QString(), QString(), QString()}));
    EXPECT_FALSE(holdsAResult(Scale::Celsius));
}

} // namespace
