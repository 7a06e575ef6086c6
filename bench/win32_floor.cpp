// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark under Wine (tools/windows-bench.sh): a
// bare Win32 window of the main window's client size (5745 x 2745 twips, 383 x
// 183 pixels at 96 dpi) with the same kinds of controls (four edit fields,
// three check boxes, one button, six labels, five timers with the same
// intervals) and nothing behind them: no pictures, no files, no texts to look
// up. Built as gradix.exe is: static, the same compiler and flags.

#include <windows.h>

namespace {

constexpr int clientWidth = 383;
constexpr int clientHeight = 183;

LRESULT CALLBACK floorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == 2 || wParam == 4) {
            KillTimer(window, wParam); // the one-shot timers
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y,
           int width, int height) {
    return CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = floorProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"GradixFloor";
    if (RegisterClassW(&windowClass) == 0) {
        return 1;
    }

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HWND window = CreateWindowExW(0, L"GradixFloor", L"Gradix floor", style,
                                  (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }

    const wchar_t* const letters[] = {L"C", L"F", L"R", L"K"};
    for (int i = 0; i < 4; ++i) {
        child(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 8,
              8 + 24 * i, 120, 22);
        child(window, L"STATIC", letters[i], 0, 132, 8 + 24 * i, 16, 22);
    }
    const wchar_t* const boxes[] = {L"Check 1", L"Check 2", L"Check 3"};
    for (int i = 0; i < 3; ++i) {
        HWND box = child(window, L"BUTTON", boxes[i], BS_AUTOCHECKBOX | WS_TABSTOP, 160, 8 + 24 * i,
                         210, 22);
        SendMessageW(box, BM_SETCHECK, i != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    child(window, L"BUTTON", L"English", BS_PUSHBUTTON | WS_TABSTOP, 160, 84, 100, 24);
    const wchar_t* const labels[] = {L"Label 1", L"Label 2", L"Label 3",
                                     L"Label 4", L"Label 5", L"Label 6"};
    for (int i = 0; i < 6; ++i) {
        child(window, L"STATIC", labels[i], 0, 8 + 62 * i, 112, 60, 20);
    }

    SetTimer(window, 1, 1000, nullptr);
    SetTimer(window, 3, 250, nullptr);
    SetTimer(window, 4, 10, nullptr);
    SetTimer(window, 5, 65000, nullptr);

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
