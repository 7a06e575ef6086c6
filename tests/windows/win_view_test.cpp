// SPDX-License-Identifier: MIT
// The Win32 view's wiring, under Wine: the keys' character codes, what enters
// a field, the clipboard's delayed rendering and the tab chain. The rules
// behind them are the core's and tested there.

#include "report/running_report.h"
#include "win/clipboard_owner.h"
#include "win/entry_field.h"
#include "win/main_window.h"
#include "win/short_date.h"
#include "win/ui/wide_text.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gradix::win {
namespace {

// The key data of a WM_CHAR: a repeat count of 1 and the key's scan code.
LPARAM keyData(UINT scanCode) {
    // The low 16 bits hold the repeat count and the next 8 the scan code: for Enter, 0x1C gives
    // 0x1C0001.
    return static_cast<LPARAM>(1 | (scanCode << 16));
}

constexpr UINT scanEnter = 0x1C, scanBackspace = 0x0E, scanEscape = 0x01, scanA = 0x1E,
               scanBracket = 0x1A, scanFive = 0x06;

struct CodeRow {
    const char* name;
    wchar_t character;
    UINT scanCode;
    // Empty when the character must yield no code at all, which differs from a code of 0.
    std::optional<char16_t> code;
};

// GoogleTest finds this overload by its name and shows the row's name in its messages instead of
// the bytes of the struct.
void PrintTo(const CodeRow& row, std::ostream* out) {
    *out << row.name;
}

class ClassicCodes : public testing::TestWithParam<CodeRow> {};

// The character alone doesn't settle the code, so the scan code goes along in the key data. LF is
// 13 from the Enter key but 10 from the key with scan code 0x24.
TEST_P(ClassicCodes, AreTheClassicOnes) {
    const CodeRow& row = GetParam();
    EXPECT_EQ(classicCode(row.character, keyData(row.scanCode)), row.code);
}

INSTANTIATE_TEST_SUITE_P(
    WinView, ClassicCodes,
    testing::Values(CodeRow{"Enter", L'\r', scanEnter, 13},
                    // Windows makes LF of Ctrl+Enter; the key is Enter all the same.
                    CodeRow{"CtrlEnter", L'\n', scanEnter, 13},
                    CodeRow{"Backspace", L'\b', scanBackspace, 8},
                    // and DEL of Ctrl+Backspace.
                    CodeRow{"CtrlBackspace", L'\x7f', scanBackspace, 8},
                    CodeRow{"Escape", L'\x1b', scanEscape, 27}, CodeRow{"CtrlA", L'\x01', scanA, 1},
                    CodeRow{"CtrlJ", L'\n', 0x24, 10}, CodeRow{"Digit", L'5', scanFive, u'5'},
                    CodeRow{"Cyrillic", L'\x0436', 0x27, u'\x0436'},
                    // Ctrl+[ makes ESC without being Escape: no letter, no code.
                    CodeRow{"CtrlBracket", L'\x1b', scanBracket, std::nullopt},
                    CodeRow{"ZeroWidthSpace", L'\x200b', 0, std::nullopt},
                    CodeRow{"LineSeparator", L'\x2028', 0, std::nullopt},
                    CodeRow{"C1Control", L'\x85', 0, std::nullopt}),
    [](const testing::TestParamInfo<CodeRow>& row) { return std::string(row.param.name); });

// A hidden top-level window to hold the controls under test; its messages go
// to `forward` first.
class TestWindow {
public:
    // Takes the address of a pointer because a ClipboardOwner needs the window's handle and so
    // can't exist yet. The test fills the pointer in afterwards and clears it again before the
    // owner goes.
    explicit TestWindow(ClipboardOwner** clipboard = nullptr) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GradixWinViewTest";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        clipboardSlot = clipboard;
    }
    ~TestWindow() { DestroyWindow(window_); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND handle() const { return window_; }

private:
    static inline ClipboardOwner** clipboardSlot = nullptr;
    static LRESULT CALLBACK proc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
        // A message the owner handles stops here; the rest get the default treatment. Null at
        // either level means that there is no owner to ask.
        if (clipboardSlot && *clipboardSlot && (*clipboardSlot)->handle(message, wParam))
            return 0;
        return DefWindowProcW(w, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

struct Typed {
    std::vector<char16_t> codes;
    int focusEntered = 0;
};

// Both callbacks hold `typed` by reference, so what the field reports appears directly in the
// caller's record.
HWND makeField(const TestWindow& window, Typed& typed) {
    EntryFieldEvents events;
    events.character = [&typed](char16_t code) {
        typed.codes.push_back(code);
    };
    events.focusEntered = [&typed] {
        ++typed.focusEntered;
    };
    HWND field = createEntryField(window.handle(), 1, RECT{0, 0, 100, 20}, std::move(events));
    EXPECT_NE(field, nullptr) << "no EDIT control could be made";
    return field;
}

// The message is sent, not posted: the field's callbacks have run and its text has changed by the
// time this returns. A scan code of 0 belongs to none of the keys that are told apart by it.
void typeCharacter(HWND field, wchar_t c, UINT scanCode = 0) {
    SendMessageW(field, WM_CHAR, c, keyData(scanCode));
}

TEST(WinViewEntryField, ReportsEachKeyBeforeItsEffect) {
    TestWindow window;
    Typed typed;
    HWND field = makeField(window, typed);
    std::wstring textAtEnter;
    EntryFieldEvents events;
    // Reads the field's text from inside the callback, which catches its state at the moment Enter
    // is reported. `field` is captured by reference, so the callback sees the handle assigned
    // below and not that of the destroyed first field.
    events.character = [&](char16_t code) {
        typed.codes.push_back(code);
        if (code == 13)
            textAtEnter = fieldText(field);
    };
    // The first field was made with makeField()'s callbacks; the new one takes its place and its
    // id with callbacks that can look at the text.
    DestroyWindow(field);
    field = createEntryField(window.handle(), 1, RECT{0, 0, 100, 20}, std::move(events));
    ASSERT_NE(field, nullptr);

    typeCharacter(field, L'3', 0x04);
    typeCharacter(field, L'6', 0x07);
    typeCharacter(field, L'\r', scanEnter);
    typeCharacter(field, L'\x1b', scanEscape);
    EXPECT_EQ(typed.codes, (std::vector<char16_t>{u'3', u'6', 13, 27}));
    // Enter and Escape reached the form with the text as typed and left it.
    EXPECT_EQ(textAtEnter, L"36");
    EXPECT_EQ(fieldText(field), L"36");
}

TEST(WinViewEntryField, AltLetterNeitherTypesNorReaches) {
    TestWindow window;
    Typed typed;
    HWND field = makeField(window, typed);
    setFieldText(field, L" 97.88");
    // Bit 29 of the key data is set while Alt is held down, as in a real WM_SYSCHAR.
    SendMessageW(field, WM_SYSCHAR, L'a', keyData(scanA) | (1 << 29));
    EXPECT_TRUE(typed.codes.empty());
    EXPECT_EQ(fieldText(field), L" 97.88");
}

TEST(WinViewEntryField, CtrlZDoesNotBringBackWhatWasReplaced) {
    TestWindow window;
    Typed typed;
    HWND field = makeField(window, typed);
    typeCharacter(field, L'1');
    typeCharacter(field, L'2');
    // Replaces the typed "12" by program. An edit control's undo could bring that back, so the
    // Ctrl+Z below must find nothing to undo, though its code 26 is still reported.
    setFieldText(field, L" 53.6");
    typeCharacter(field, L'\x1a', 0x2C); // Ctrl+Z
    EXPECT_EQ(fieldText(field), L" 53.6");
    EXPECT_EQ(typed.codes, (std::vector<char16_t>{u'1', u'2', 26}));
}

// Reporting and typing are separate: Ctrl+N is reported as 14 but leaves no character, while DEL
// and the zero width space give neither. Only 1 and 2 do both, hence the text "12" and the codes
// 1, 14, 2.
TEST(WinViewEntryField, ControlCharactersNeverEnter) {
    TestWindow window;
    Typed typed;
    HWND field = makeField(window, typed);
    typeCharacter(field, L'1');
    typeCharacter(field, L'\x7f'); // DEL without the Backspace key
    typeCharacter(field, L'\x200b');
    typeCharacter(field, L'\x0e', 0x31); // Ctrl+N: a code, but no character
    typeCharacter(field, L'2');
    EXPECT_EQ(fieldText(field), L"12");
    EXPECT_EQ(typed.codes, (std::vector<char16_t>{u'1', 14, u'2'}));
}

bool putOnClipboard(HWND owner, const std::wstring& text) {
    // Fails while another window holds the clipboard open. The caller asserts on the result, so
    // such a clash doesn't look like a fault in pasting.
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    // The size is in bytes and includes the closing NUL that CF_UNICODETEXT requires. The memory
    // has to be movable for the clipboard.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* out = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = L'\0';
    GlobalUnlock(memory);
    // On success the system owns the memory, which must not be freed here.
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set;
}

// An empty optional means that the clipboard could not be opened or holds no text, which keeps it
// apart from a text of no characters.
std::optional<std::wstring> clipboardText() {
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::wstring> text;
    // If the text was only promised, this call makes Windows ask the clipboard's owner for it with
    // WM_RENDERFORMAT, and returns once the owner has supplied it.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The handle stays the clipboard's property and is good only until the clipboard is
        // closed, so the text is copied first.
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST(WinViewEntryField, PasteIsCleanedAsTheCoreCleans) {
    TestWindow window;
    Typed typed;
    HWND field = makeField(window, typed);
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow:
    // unsplit, the 0 after \x202E would become part of the character. With the line break, the tab
    // and the two format characters dropped, 1, 0, 0 and 0 remain.
    ASSERT_TRUE(putOnClipboard(window.handle(), L"1\r\n0\x202E"
                                                L"0\t0\x2028"));
    SendMessageW(field, WM_PASTE, 0, 0);
    EXPECT_EQ(fieldText(field), L"1000");
    // Ctrl+V reaches the form as its code, and pastes the same way.
    setFieldText(field, L"");
    typeCharacter(field, L'\x16', 0x2F);
    EXPECT_EQ(fieldText(field), L"1000");
    // Only Ctrl+V itself is reported, as 22. The pasted characters aren't reported one by one, and
    // the WM_PASTE sent earlier added no code.
    EXPECT_EQ(typed.codes, (std::vector<char16_t>{22}));
}

TEST(WinViewClipboard, PasteGetsTheReportsExactText) {
    ClipboardOwner* slot = nullptr;
    TestWindow window(&slot);
    ClipboardOwner owner(window.handle());
    // From here on the window passes its messages to the owner, which it needs in order to be
    // asked for the text it has offered.
    slot = &owner;

    RunningReport report;
    report.restart("Вычисления были проведены программой ( a@example.org )");
    report.append("36.6° C =  97.88° F =  29.28° R =  309.75° K\t( 14:05:09    18.12.2025 )\r\n",
                  false, true);
    ASSERT_TRUE(owner.offer(report.text(ReportCopy::Clipboard)));
    // Lines after the offer are not in it: the offer is the report as it was.
    report.append("-273.15° C = -459.67° F = -218.52° R =  0° K\r\n", false, true);
    // The heading was passed to restart() without a line end, and the report supplies the CR LF
    // after it; the appended line brings its own.
    const std::wstring expected =
        wide("Вычисления были проведены программой ( a@example.org )\r\n"
             "36.6° C =  97.88° F =  29.28° R =  309.75° K\t( 14:05:09    18.12.2025 )\r\n");
    EXPECT_EQ(clipboardText(), expected);

    // A second offer replaces the first, and this time the line appended in between has to be part
    // of it.
    ASSERT_TRUE(owner.offer(report.text(ReportCopy::Clipboard)));
    const std::optional<std::wstring> second = clipboardText();
    ASSERT_TRUE(second);
    EXPECT_EQ(utf8(*second), report.text(ReportCopy::Clipboard).str());
    // Locals are destroyed in reverse order, the owner before the window. Without this the
    // messages of the window's own destruction would be passed to an owner that no longer exists.
    slot = nullptr;
}

struct PatternRow {
    const char* name;
    const wchar_t* picture;
    const char* pattern;
};

void PrintTo(const PatternRow& row, std::ostream* out) {
    *out << row.name;
}

class StampPatterns : public testing::TestWithParam<PatternRow> {};

// The day and month parts pass unchanged, while the year comes out with two or four digits: y
// becomes yy and yyy becomes yyyy. The era mark goes together with the blank after it, and a y in
// quotes is plain text and stays.
TEST_P(StampPatterns, ReadAsTheStampReadsThem) {
    EXPECT_EQ(stampPattern(GetParam().picture), GetParam().pattern);
}

INSTANTIATE_TEST_SUITE_P(WinView, StampPatterns,
                         testing::Values(PatternRow{"Russian", L"dd.MM.yyyy", "dd.MM.yyyy"},
                                         PatternRow{"American", L"M/d/yyyy", "M/d/yyyy"},
                                         PatternRow{"SingleYear", L"d/M/y", "d/M/yy"},
                                         PatternRow{"ThreeYears", L"yyy-MM-dd", "yyyy-MM-dd"},
                                         PatternRow{"Era", L"gg y/M/d", "yy/M/d"},
                                         PatternRow{"QuotedY", L"d 'y' MM yyyy", "d 'y' MM yyyy"}),
                         [](const testing::TestParamInfo<PatternRow>& row) {
                             return std::string(row.param.name);
                         });

// The message itself has no place for Shift, so the state is written to the thread's keyboard
// table, where the high bit 0x80 means held down. It stays that way until the next call, so a test
// that used Shift has to release it.
MSG tabKey(HWND target, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG m{};
    m.hwnd = target;
    m.message = WM_KEYDOWN;
    m.wParam = VK_TAB;
    m.lParam = keyData(0x0F);
    return m;
}

TEST(WinViewMainWindow, TabFollowsTheChainNotTheWindowList) {
    MainWindow window;
    ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
    window.show(SW_SHOWNOACTIVATE);
    SetActiveWindow(window.handle());
    using C = Form1Control;
    // Starts at the last control of the chain, so that the eight Tabs in `forward` make one full
    // round, wrap to Text1 first and end where they began.
    SetFocus(window.control(C::Text4));
    ASSERT_EQ(GetFocus(), window.control(C::Text4));
    const std::vector<C> forward{C::Text1,  C::Text2,  C::Text3,    C::Check2,
                                 C::Check3, C::Check1, C::Command1, C::Text4};
    for (C expected : forward) {
        // True means that the window took the key as navigation. The target is the control with
        // the focus at that moment, as it would be for a real key.
        ASSERT_TRUE(window.preTranslate(tabKey(GetFocus(), false)));
        EXPECT_EQ(GetFocus(), window.control(expected))
            << "after Tab, control " << indexOf(expected);
    }
    ASSERT_TRUE(window.preTranslate(tabKey(GetFocus(), true)));
    EXPECT_EQ(GetFocus(), window.control(C::Command1));
    tabKey(nullptr, false); // Shift up again
    DestroyWindow(window.handle());
}

TEST(WinViewMainWindow, TheLetterLiesOverItsRaisedZero) {
    MainWindow window;
    ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
    using C = Form1Control;
    // Walks upwards from `lower` through its siblings in the z-order, so `upper` is found only if
    // it lies above, at whatever distance. The same control for both gives false.
    auto above = [&window](C upper, C lower) {
        for (HWND w = GetWindow(window.control(lower), GW_HWNDPREV); w != nullptr;
             w = GetWindow(w, GW_HWNDPREV))
            if (w == window.control(upper))
                return true;
        return false;
    };
    EXPECT_TRUE(above(C::Label2_0, C::Label1_0));
    EXPECT_TRUE(above(C::Label2_3, C::Label1_3));
    EXPECT_TRUE(above(C::Label4, C::Label7));
    // The rest keeps the table's order, which a screen reader walks.
    EXPECT_TRUE(above(C::Text1, C::Text4));
    EXPECT_TRUE(above(C::Check1, C::Command1));
    DestroyWindow(window.handle());
}

// The tip a tool tip window of this thread holds for `tool` of `owner`.
std::optional<std::wstring> toolTipText(HWND owner, HWND tool) {
    // The callback is a plain function pointer and can't capture, so the input and the result
    // travel together through its LPARAM. TRUE from the callback continues the search and FALSE
    // ends it.
    struct Search {
        HWND owner, tool;
        std::optional<std::wstring> text;
    } search{owner, tool, std::nullopt};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t className[64] = {};
            GetClassNameW(w, className, 64);
            if (lstrcmpiW(className, TOOLTIPS_CLASSW) != 0)
                return TRUE;
            wchar_t buffer[256] = {};
            TTTOOLINFOW info{};
            info.cbSize = sizeof info;
            // A tool is identified by the owner's handle together with its id, and here the id is
            // the control's own handle.
            info.hwnd = s.owner;
            info.uId = reinterpret_cast<UINT_PTR>(s.tool);
            // Asked with a null text pointer, this only tells whether the tool is registered with
            // this tool tip window. The text is fetched afterwards, with a limit that matches the
            // buffer.
            if (!SendMessageW(w, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)))
                return TRUE; // not this window's tool
            info.lpszText = buffer;
            SendMessageW(w, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
            s.text = buffer;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.text;
}

TEST(WinViewMainWindow, FieldsAndLinksHaveTheirTipsOnceShown) {
    MainWindow window;
    ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
    window.show(SW_SHOWNOACTIVATE);
    // The tips are made from the message loop, once the window is shown.
    MSG m{};
    // Runs until the queue is empty, which stands in for the program's message loop; without it
    // the tips would not have been made when they are looked up.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
    using C = Form1Control;
    const InterfaceTexts& texts = designTimeTexts();
    for (C field : {C::Text1, C::Text2, C::Text3, C::Text4})
        EXPECT_EQ(toolTipText(window.handle(), window.control(field)), wide(texts.fieldToolTip))
            << "field " << indexOf(field);
    EXPECT_EQ(toolTipText(window.handle(), window.control(C::Label4)), wide(texts.label4ToolTip));
    EXPECT_EQ(toolTipText(window.handle(), window.control(C::Label6)), wide(texts.label6ToolTip));
    DestroyWindow(window.handle());
}

} // namespace
} // namespace gradix::win
