// SPDX-License-Identifier: MIT
//
// Form1 as a Win32 window: a second view over the core beside the Qt one
// (app/main_window.h has the glossary of the classic names). It creates the
// controls from the layout table (form/form1_layout.h), forwards each event to
// Form (form/form.h) and carries out the steps Form answers.
#pragma once

#include "form/form.h"
#include "form/form1_layout.h"
#include "form/form_view.h"
#include "i18n/interface_texts.h"
#include "report/report_outputs.h"
#include "win/clipboard_owner.h"
#include "win/ui/gdi.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <windows.h>

namespace gradix::win {

class MainWindow final : private FormView {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window, hidden, centred on its monitor.
    bool create(HINSTANCE instance);
    // Start-up, before the window is first shown: the language file, the
    // system queries, the report location; then Timer4 is armed.
    void load();
    // Shows the window; the tool tips follow from the message loop.
    void show(int showCommand);
    // The message loop's keyboard handling: Tab and Shift+Tab follow the tab
    // chain. True when the message was taken.
    bool preTranslate(const MSG& message);
    // Finishes the pending save and saves nothing more (the program ends);
    // a failure not yet told goes where problems are logged.
    void finishSaves();

    HWND handle() const { return window_; }
    HWND control(Form1Control c) const { return controls_[indexOf(c)]; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void createToolTips();
    void layOut();
    void stackOverlaps();
    void setClientHeight(int twips);
    void centreOnMonitor();

    void commandReceived(int id, int code);
    void timerTicked(UINT_PTR id);
    void activated(WPARAM state);
    void dpiChanged(UINT dpi, const RECT& suggested);
    void closing();
    LRESULT staticColour(HDC dc, HWND label);
    void drawWarning(const DRAWITEMSTRUCT& item);

    void characterTyped(Scale field, char16_t code);
    void focusEntered();
    // The form's answer, each step to the FormView methods below.
    void carryOut(const FormAnswer& answer);
    FormScreen screen() const;
    void clearFields() override;
    void openWarning() override;
    void closeWarning() override;
    void appendReport(const form_step::AppendReport& report) override;
    void savesReturned();
    void tell(const std::string& text, bool warning) override;
    void applyLanguage(Language language, Scale focus) override;
    void applyTexts(const InterfaceTexts& texts);
    void nameControls(Language language, const InterfaceTexts& texts);
    void setToolTip(HWND tool, const std::string& text);
    void applyToolTips(const InterfaceTexts& texts);
    void moveFocusInto(Scale field);
    void storeLanguage(LangFlag flag) override;
    void writeField(Scale field, const std::string& text) override;
    void stepFace() override;
    void openAboutByClick() override;
    void openAboutByItself() override;
    void openAbout(bool activate);
    void openAddress(const std::string& address);
    void linkFailed(const std::string& address);
    void logProblem(const std::string& problem) override;

    HWND field(Scale s) const { return controls_[indexOf(s)]; }

    HWND window_ = nullptr;
    std::array<HWND, form1ControlCount> controls_{};
    // The fields' tips; null until just after the window is first shown.
    HWND toolTips_ = nullptr;
    // The texts the window shows (the tips are made with them).
    const InterfaceTexts* shownTexts_ = &designTimeTexts();
    UINT dpi_ = 96;
    // The four fonts the table names, at the window's DPI.
    ScopedFont dialogFont_, fieldFont_, boldFieldFont_, checkBoxFont_;

    bool warningOpen_ = false;
    // The control that had the focus when the window was last deactivated;
    // given it back on reactivation, which is no move of the focus.
    HWND lastFocus_ = nullptr;
    bool restoringFocus_ = false;
    // Closed while the about window stays open: the window hides and ends
    // once the about window has gone.
    bool closed_ = false;

    Form form_;
    std::string languageFilePath_;
    std::string reportPath_;
    std::unique_ptr<ClipboardOwner> clipboard_;
    std::atomic<HWND> savesWindow_{nullptr};
    // Last: its writer thread ends before the rest of the window goes.
    ReportOutputs report_;
};

} // namespace gradix::win
