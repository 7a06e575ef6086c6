// SPDX-License-Identifier: MIT
// gradix.exe: the converter window over the core, for Windows.
#include "win/main_window.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    gradix::win::MainWindow window;
    if (!window.create(instance))
        return 1;
    window.load();
    window.show(showCommand);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.preTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The pending save finishes: nothing accepted is lost when the program ends.
    window.finishSaves();
    return static_cast<int>(message.wParam);
}
