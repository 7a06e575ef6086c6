// SPDX-License-Identifier: MIT
#include "win/main_window.h"

#include "contact_settings.h"
#include "form/start_up.h"
#include "i18n/interface_texts.h"
#include "i18n/language_file.h"
#include "sysinfo/user_paths.h"
#include "win/accessible_name.h"
#include "win/entry_field.h"
#include "win/short_date.h"
#include "win/ui/about_window.h"
#include "win/ui/dpi.h"
#include "win/ui/face_control.h"
#include "win/ui/link_control.h"
#include "win/ui/resources.h"
#include "win/ui/wide_text.h"

#include <commctrl.h>
#include <cstdio>
#include <oleacc.h>
#include <type_traits>
#include <utility>
#include <variant>

namespace gradix::win {

namespace {

constexpr wchar_t windowClass[] = L"GradixForm1";
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD windowExStyle = 0;

// The writer thread's news: save results wait (ReportOutputs::takeSaveResults).
constexpr UINT savesReturnedMessage = WM_APP + 1;
// Posted once the window is shown: the tool tips are made then.
constexpr UINT toolTipsDueMessage = WM_APP + 2;

// Timer1..Timer5 by their numbers; the last checks whether a closed window
// may end (the about window it waited for has gone).
constexpr UINT_PTR closedCheckTimer = 6;
constexpr UINT closedCheckMs = 250;

constexpr int controlId(Form1Control c) {
    return 100 + static_cast<int>(indexOf(c));
}

constexpr Form1Control fieldControl(Scale s) {
    return static_cast<Form1Control>(indexOf(s)); // Text1..Text4 lead the table
}

const TimerSetting& timerSetting(UINT_PTR id) {
    static constexpr std::array<TimerSetting, 5> settings{
        timer1Setting, timer2Setting, timer3Setting, timer4Setting, timer5Setting};
    return settings[id - 1];
}

LocalDateTime localNow() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// The outer size of a client size at `dpi`: AdjustWindowRectExForDpi where the
// system has it (Windows 10 1607 and later), else the system DPI's frame.
RECT outerRect(int clientWidth, int clientHeight, UINT dpi) {
    static const auto adjustForDpi = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        const FARPROC found = user32 ? GetProcAddress(user32, "AdjustWindowRectExForDpi") : nullptr;
        return reinterpret_cast<AdjustForDpiFunction>(reinterpret_cast<void (*)()>(found));
    }();
    RECT r{0, 0, clientWidth, clientHeight};
    if (adjustForDpi == nullptr || !adjustForDpi(&r, windowStyle, FALSE, windowExStyle, dpi))
        AdjustWindowRectEx(&r, windowStyle, FALSE, windowExStyle);
    return r;
}

RECT devicePixels(const TwipsRect& place, UINT dpi) {
    const int left = twipsToPixels(place.left, dpi);
    const int top = twipsToPixels(place.top, dpi);
    return {left, top, left + twipsToPixels(place.width, dpi),
            top + twipsToPixels(place.height, dpi)};
}

bool overlaps(const TwipsRect& a, const TwipsRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Captions keep the CR LF line breaks of the text tables, which STATIC and
// BUTTON controls show as line breaks.
void setText(HWND control, const std::string& utf8Text) {
    SetWindowTextW(control, wide(utf8Text).c_str());
}

HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                 Form1Control c) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(c))),
                           GetModuleHandleW(nullptr), nullptr);
}

// Where problems the user need not be interrupted for go: standard error
// when the program has one (started from a console, or under Wine), and the
// debugger's output (DebugView shows it) in any case.
void writeProblem(const std::string& problem) {
    const std::string line = "gradix: " + problem + "\n";
    OutputDebugStringW(wide(line).c_str());
    if (HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        error != nullptr && error != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

std::string mailAddress() {
    return std::string("mailto:") + contact_settings::email;
}
std::string siteAddress() {
    return std::string("http://") + contact_settings::site;
}

} // namespace

MainWindow::MainWindow()
    : form_(userShortDatePattern()),
      report_([this](const ReportText& text) { return clipboard_ && clipboard_->offer(text); },
              [this] {
                  // On the writer's thread: only hand the news to the window.
                  if (HWND w = savesWindow_.load())
                      PostMessageW(w, savesReturnedMessage, 0, 0);
              }) {}

MainWindow::~MainWindow() {
    finishSaves();
}

bool MainWindow::create(HINSTANCE instance) {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_GRADIX));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_GRADIX), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The system's dialog surface.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = windowClass;
    RegisterClassExW(&wc);

    const std::wstring title = wide(designTimeTexts().windowTitle);
    window_ = CreateWindowExW(windowExStyle, windowClass, title.c_str(), windowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                              instance, this);
    if (window_ == nullptr)
        return false;
    savesWindow_ = window_;
    clipboard_ = std::make_unique<ClipboardOwner>(window_);
    dpi_ = windowDpi(window_);

    createControls();
    applyTexts(designTimeTexts());
    nameControls(Language::Russian, designTimeTexts());
    layOut();
    centreOnMonitor();
    for (UINT_PTR id = 1; id <= 5; ++id)
        if (timerSetting(id).runningAtStart)
            SetTimer(window_, id, static_cast<UINT>(timerSetting(id).intervalMs), nullptr);
    return true;
}

// ---- Controls ----

void MainWindow::createControls() {
    using C = Form1Control;
    // Creation order is the table's; the fields first.
    for (Scale s : allScales) {
        EntryFieldEvents events;
        events.character = [this, s](char16_t code) {
            characterTyped(s, code);
        };
        events.focusEntered = [this] {
            focusEntered();
        };
        controls_[indexOf(fieldControl(s))] =
            createEntryField(window_, controlId(fieldControl(s)), RECT{}, std::move(events));
    }
    for (const Form1ControlLayout& layout : form1Controls) {
        HWND& made = controls_[indexOf(layout.control)];
        if (made != nullptr)
            continue;
        const DWORD align = layout.align == TextAlign::Centre ? SS_CENTER
                            : layout.wordWrap                 ? SS_LEFT
                                                              : SS_LEFTNOWORDWRAP;
        // An opaque box under a later one is clipped by it (the letter of a
        // degree sign over its raised "0", Label4 over Label7's bottom edge).
        const DWORD clip = layout.opaque ? WS_CLIPSIBLINGS : 0;
        switch (layout.control) {
        case C::Label1_0:
        case C::Label1_1:
        case C::Label1_2:
        case C::Label1_3:
            made =
                createChild(window_, L"STATIC", L"0", SS_NOPREFIX | align | clip, layout.control);
            break;
        case C::Label2_0:
        case C::Label2_1:
        case C::Label2_2:
        case C::Label2_3: {
            const std::size_t i = indexOf(layout.control) - indexOf(C::Label2_0);
            const wchar_t letter[2] = {static_cast<wchar_t>(scaleLetter(allScales[i])), L'\0'};
            made =
                createChild(window_, L"STATIC", letter, SS_NOPREFIX | align | clip, layout.control);
            break;
        }
        case C::Check1:
        case C::Check2:
        case C::Check3:
            made =
                createChild(window_, L"BUTTON", L"",
                            BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP | WS_GROUP, layout.control);
            break;
        case C::Command1:
            made = createChild(window_, L"BUTTON", L"", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
                               layout.control);
            break;
        case C::Label7:
            // Drawn by the window: red, centred, its text below a blank top
            // margin. Hidden until the window grows to uncover it.
            made = createChild(window_, L"STATIC", L"", SS_OWNERDRAW | SS_NOPREFIX | clip,
                               layout.control);
            ShowWindow(made, SW_HIDE);
            break;
        case C::Label4:
        case C::Label6: {
            const char* text =
                layout.control == C::Label4 ? contact_settings::email : contact_settings::site;
            // Its font comes with the layout.
            made = createLink(window_, controlId(layout.control), RECT{}, wide(text), nullptr);
            break;
        }
        case C::Image1:
            made = createFace(window_, controlId(layout.control), RECT{});
            break;
        default:
            made = createChild(window_, L"STATIC", L"", SS_NOPREFIX | align | clip, layout.control);
            break;
        }
    }
    const FormScreen designed;
    auto check = [this](Form1Control c, bool on) {
        SendMessageW(control(c), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    check(C::Check1, designed.check1);
    check(C::Check2, designed.check2);
    check(C::Check3, designed.check3);
    stackOverlaps();
}

// Win32's children lie in creation order, the first on top. The table's
// stacking puts a later control on top of an earlier one it overlaps: each
// such control goes directly above the earlier opaque controls it covers. The
// rest keeps creation order, which is also the order a screen reader walks.
void MainWindow::stackOverlaps() {
    for (std::size_t i = 0; i < form1ControlCount; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Form1ControlLayout& below = form1Controls[j];
            if (!below.opaque || !overlaps(below.place, form1Controls[i].place))
                continue;
            HWND lower = controls_[j];
            HWND above = GetWindow(lower, GW_HWNDPREV);
            SetWindowPos(controls_[i], above ? above : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

// Each tip is a top-level window of its own (under Wine an X window too),
// which only a pointer resting on a control shows: they are made just after
// the window is first shown, with the texts it shows by then.
void MainWindow::createToolTips() {
    if (toolTips_ != nullptr)
        return;
    toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The links show their own tips.
    for (Form1Control c :
         {Form1Control::Text1, Form1Control::Text2, Form1Control::Text3, Form1Control::Text4}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control(c));
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    applyToolTips(*shownTexts_);
}

void MainWindow::applyToolTips(const InterfaceTexts& t) {
    using C = Form1Control;
    setLinkToolTip(control(C::Label4), wide(t.label4ToolTip));
    setLinkToolTip(control(C::Label6), wide(t.label6ToolTip));
    for (Scale s : allScales)
        setToolTip(field(s), t.fieldToolTip);
}

void MainWindow::setToolTip(HWND tool, const std::string& text) {
    std::wstring t = wide(text);
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = window_;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = t.data();
    SendMessageW(toolTips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

// Each control's place and font from the layout table, at the window's DPI.
void MainWindow::layOut() {
    dialogFont_.reset(createFont(dialogFont, dpi_));
    fieldFont_.reset(createFont(fieldFont, dpi_));
    boldFieldFont_.reset(createFont(boldFieldFont, dpi_));
    checkBoxFont_.reset(createFont(checkBoxFont, dpi_));
    auto fontOf = [this](const FormFont& f) -> HFONT {
        if (f == fieldFont)
            return fieldFont_;
        if (f == boldFieldFont)
            return boldFieldFont_;
        if (f == checkBoxFont)
            return checkBoxFont_;
        return dialogFont_;
    };
    const int windowWidth = twipsToPixels(clientWidthTwips, dpi_);
    for (const Form1ControlLayout& layout : form1Controls) {
        HWND c = control(layout.control);
        RECT r = devicePixels(layout.place, dpi_);
        const HFONT font = fontOf(layout.font);
        if (layout.control == Form1Control::Label4 || layout.control == Form1Control::Label6) {
            // The addresses are build settings and may be wider than their
            // boxes: the box grows about its centre.
            const ScopedGetDC dc(c);
            const ScopedSelect selected(dc, font);
            const std::wstring text = fieldText(c);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            const PixelSpan fitted =
                fitLinkBox({r.left, r.right - r.left}, size.cx + 2, windowWidth);
            r.left = fitted.left;
            r.right = fitted.left + fitted.width;
        }
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        MoveWindow(c, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
    setClientHeight(warningOpen_ ? warningClientHeightTwips : normalClientHeightTwips);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MainWindow::setClientHeight(int twips) {
    const RECT outer =
        outerRect(twipsToPixels(clientWidthTwips, dpi_), twipsToPixels(twips, dpi_), dpi_);
    // The top edge and the width stay; the window grows or shrinks at the bottom.
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::centreOnMonitor() {
    RECT r{};
    GetWindowRect(window_, &r);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    // The first of the tab chain takes the focus when the window opens.
    SetFocus(control(form1TabChain.front()));
    PostMessageW(window_, toolTipsDueMessage, 0, 0);
}

bool MainWindow::preTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || window_ == nullptr)
        return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    // The tab chain is the table's, not the window list's (which keeps the
    // stacking): Tab goes to the next control in it, Shift+Tab back.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    const HWND focus = GetFocus();
    std::size_t at = form1TabChain.size() - 1;
    for (std::size_t i = 0; i < form1TabChain.size(); ++i)
        if (control(form1TabChain[i]) == focus)
            at = i;
    const std::size_t n = form1TabChain.size();
    const std::size_t next = back ? (at + n - 1) % n : (at + 1) % n;
    // The keyboard moves the focus: show where it is, as a dialog does.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(control(form1TabChain[next]));
    return true;
}

// ---- Messages ----

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindow* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (clipboard_ && clipboard_->handle(message, wParam))
        return 0;
    switch (message) {
    case WM_COMMAND:
        commandReceived(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        timerTicked(wParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return staticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
        if (wParam == static_cast<WPARAM>(controlId(Form1Control::Label7))) {
            drawWarning(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        activated(wParam);
        return 0;
    case WM_DPICHANGED:
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case savesReturnedMessage:
        savesReturned();
        return 0;
    case toolTipsDueMessage:
        createToolTips();
        return 0;
    case WM_CLOSE:
        closing();
        return 0;
    case WM_ENDSESSION:
        // The session ends without a close: the last save finishes first.
        if (wParam)
            finishSaves();
        return 0;
    case WM_DESTROY:
        savesWindow_ = nullptr;
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::commandReceived(int id, int code) {
    using C = Form1Control;
    if (id == controlId(C::Command1) && code == BN_CLICKED)
        carryOut(form_.languageButtonPressed());
    else if (id == controlId(C::Image1) && code == STN_CLICKED)
        carryOut(form_.faceClicked());
    else if (id == controlId(C::Label4) && code == STN_CLICKED)
        openAddress(mailAddress());
    else if (id == controlId(C::Label6) && code == STN_CLICKED)
        openAddress(siteAddress());
}

void MainWindow::timerTicked(UINT_PTR id) {
    switch (id) {
    case 1:
        carryOut(form_.clockTicked(localNow()));
        break;
    case 2:
        carryOut(form_.warningTimedOut());
        break;
    case 3:
        carryOut(form_.animationTicked());
        break;
    case 4:
        KillTimer(window_, 4); // once
        carryOut(form_.rememberedLanguageDue());
        break;
    case 5:
        carryOut(form_.aboutTimerTicked());
        break;
    case closedCheckTimer:
        if (aboutWindow() == nullptr)
            DestroyWindow(window_);
        break;
    default:
        break;
    }
}

void MainWindow::activated(WPARAM state) {
    if (LOWORD(state) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus))
            lastFocus_ = focus;
        return;
    }
    // Coming back to the window (from another program, a message box or the
    // about window) with the focus where it was is no move of the focus.
    if (lastFocus_ != nullptr && IsWindow(lastFocus_) && HIWORD(state) == 0) {
        restoringFocus_ = true;
        SetFocus(lastFocus_);
        restoringFocus_ = false;
    }
}

void MainWindow::dpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
}

LRESULT MainWindow::staticColour(HDC dc, HWND label) {
    using C = Form1Control;
    // (The links paint their own box, in the colour the default gives.)
    if (label == control(C::Label3) || label == control(C::Label5)) {
        // A transparent label paints its text on the window's surface.
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(label));
}

void MainWindow::drawWarning(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    RECT text = item.rcItem;
    // The pixels of the box inside the window at its normal height stay blank.
    text.top += scaled(warningTopMarginPixels, dpi_);
    const ScopedSelect font(dc, boldFieldFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB((warningRgb >> 16) & 0xFF, (warningRgb >> 8) & 0xFF, warningRgb & 0xFF));
    const std::wstring caption = fieldText(item.hwndItem);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

void MainWindow::closing() {
    if (closed_)
        return; // hidden already, waiting for the about window
    report_.waitForSaves();
    savesReturned();
    carryOut(form_.windowClosing(report_.savesHeld(), reportPath_));
    if (aboutWindow() == nullptr) {
        DestroyWindow(window_);
        return;
    }
    // The program ends once no window of it is open: the about window stays
    // until the user closes it too.
    closed_ = true;
    for (UINT_PTR id = 1; id <= 5; ++id)
        KillTimer(window_, id);
    ShowWindow(window_, SW_HIDE);
    SetTimer(window_, closedCheckTimer, closedCheckMs, nullptr);
}

// ---- Start-up ----

void MainWindow::load() {
    StartUp found = startUp(form_);
    languageFilePath_ = std::move(found.languageFilePath);
    reportPath_ = std::move(found.reportPath);
    if (!reportPath_.empty())
        report_.sweepLeftovers(reportPath_); // what a crash of the last owner left
    carryOut(found.answer);
    SetTimer(window_, 4, static_cast<UINT>(timer4Setting.intervalMs), nullptr);
}

// ---- The form's answers ----

FormScreen MainWindow::screen() const {
    FormScreen s;
    for (Scale f : allScales)
        s.texts[indexOf(f)] = utf8(fieldText(field(f)));
    auto checked = [this](Form1Control c) {
        return SendMessageW(control(c), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    s.check1 = checked(Form1Control::Check1);
    s.check2 = checked(Form1Control::Check2);
    s.check3 = checked(Form1Control::Check3);
    return s;
}

void MainWindow::characterTyped(Scale f, char16_t code) {
    carryOut(form_.character(f, code, screen()));
}

void MainWindow::focusEntered() {
    if (!restoringFocus_)
        carryOut(form_.focusEntered());
}

void MainWindow::carryOut(const FormAnswer& answer) {
    gradix::carryOut(form_, *this, answer);
}

void MainWindow::writeField(Scale s, const std::string& text) {
    setFieldText(field(s), wide(text));
}

void MainWindow::stepFace() {
    win::stepFace(control(Form1Control::Image1));
}

void MainWindow::openAboutByClick() {
    openAbout(true);
}

void MainWindow::openAboutByItself() {
    openAbout(false);
}

void MainWindow::clearFields() {
    for (Scale s : allScales)
        setFieldText(field(s), L"");
}

void MainWindow::openWarning() {
    warningOpen_ = true;
    setClientHeight(warningClientHeightTwips);
    HWND line = control(Form1Control::Label7);
    const bool uncovered = !IsWindowVisible(line);
    ShowWindow(line, SW_SHOWNA);
    // Starting a running timer again restarts its count: the warning stays up
    // five seconds after the latest calculation that raised it.
    SetTimer(window_, 2, static_cast<UINT>(timer2Setting.intervalMs), nullptr);
    (void)uncovered;
    // Screen readers announce the warning each time it is raised.
    NotifyWinEvent(EVENT_SYSTEM_ALERT, line, OBJID_CLIENT, CHILDID_SELF);
}

void MainWindow::closeWarning() {
    warningOpen_ = false;
    KillTimer(window_, 2);
    ShowWindow(control(Form1Control::Label7), SW_HIDE);
    setClientHeight(normalClientHeightTwips);
}

void MainWindow::appendReport(const form_step::AppendReport& r) {
    // The fields show their results first: the outputs wait on the clipboard
    // and wake the writer thread.
    UpdateWindow(window_);
    const ReportOutputs::Appended appended =
        report_.append(reportPath_, r.line, r.toFile, r.toClipboard);
    carryOut(form_.reportAppended(appended.save, appended.clipboard));
}

void MainWindow::savesReturned() {
    carryOut(form_.savesReturned(report_.takeSaveResults()));
}

void MainWindow::finishSaves() {
    report_.finishSaves();
    // The answer holds only lines for standard error.
    carryOut(form_.endedWithoutClose(report_.takeSaveResults()));
}

void MainWindow::tell(const std::string& text, bool warning) {
    const HWND owner = window_ != nullptr && IsWindowVisible(window_) ? window_ : nullptr;
    MessageBoxW(owner, wide(text).c_str(), wide(applicationTitle).c_str(),
                MB_OK | (warning ? MB_ICONWARNING : 0));
}

void MainWindow::logProblem(const std::string& problem) {
    writeProblem(problem);
}

// ---- Languages ----

void MainWindow::applyTexts(const InterfaceTexts& t) {
    using C = Form1Control;
    shownTexts_ = &t;
    setText(control(C::Command1), t.command1Caption);
    setText(window_, t.windowTitle);
    setText(control(C::Label7), t.warning);
    setText(control(C::Check1), t.check1Caption);
    setText(control(C::Check2), t.check2Caption);
    setText(control(C::Check3), t.check3Caption);
    setText(control(C::Label3), t.label3Caption);
    setText(control(C::Label5), t.label5Caption);
    if (toolTips_ != nullptr)
        applyToolTips(t);
    // Transparent labels draw no background of their own: the window's
    // surface under them is painted anew with them.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The names a screen reader reads where a control's own text would not do:
// each field by its scale, each raised "0" as the degrees it stands for, and
// the warning line as an alert.
void MainWindow::nameControls(Language language, const InterfaceTexts& texts) {
    using C = Form1Control;
    for (Scale s : allScales)
        setAccessibleName(field(s), wide(scaleName(language, static_cast<int>(indexOf(s)))));
    const std::wstring degrees = wide(accessibleName(language, AccessibleName::Degrees));
    for (C zero : {C::Label1_0, C::Label1_1, C::Label1_2, C::Label1_3})
        setAccessibleName(control(zero), degrees);
    setAccessibleName(control(C::Label7), wide(texts.warning), ROLE_SYSTEM_ALERT);
    setFaceName(control(C::Image1), wide(accessibleName(language, AccessibleName::Animation)));
    // The links by their addresses, as links.
    for (C link : {C::Label4, C::Label6})
        setAccessibleName(control(link), fieldText(control(link)), ROLE_SYSTEM_LINK);
}

void MainWindow::moveFocusInto(Scale s) {
    SetFocus(field(s));
    // A window that is not active takes the focus only when it is activated,
    // and then gives it back without telling the field of a move: empty the
    // fields here.
    if (GetFocus() != field(s)) {
        lastFocus_ = field(s);
        clearFields();
    }
}

// lat (English) and rus (Russian).
void MainWindow::applyLanguage(Language language, Scale focus) {
    applyTexts(interfaceTexts(language));
    nameControls(language, interfaceTexts(language));
    moveFocusInto(focus);
    report_.restart(reportHeader(language, contact_settings::email));
}

void MainWindow::storeLanguage(LangFlag flag) {
    if (languageFilePath_.empty())
        languageFilePath_ = languageFilePath();
    // A failed write only means the choice is not remembered.
    const std::string problem = storeLanguageFlag(languageFilePath_, flag);
    if (!problem.empty())
        logProblem(problem);
}

// ---- About window and links ----

void MainWindow::openAbout(bool activate) {
    // Opened by itself it never takes the keyboard from a user who is typing,
    // nor comes to the front when open.
    if (!activate && aboutWindow() != nullptr)
        return;
    showAboutWindow(window_, activate, form_.language(),
                    [this](const std::string& address) { linkFailed(address); });
}

void MainWindow::openAddress(const std::string& address) {
    if (!win::openAddress(address))
        linkFailed(address);
}

void MainWindow::linkFailed(const std::string& address) {
    tell(linkFailedMessage(form_.language(), address), true);
}

} // namespace gradix::win
