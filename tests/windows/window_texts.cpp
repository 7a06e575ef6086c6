// SPDX-License-Identifier: MIT
// Reads another program's window as the Wine end-to-end test needs it:
//
//   window_texts TITLE    the visible top-level window of that title: first its
//                         own line (outer rectangle, client rectangle on the
//                         screen), then one line per child window with its
//                         class, control id, visibility, rectangle and text
//   window_texts          every visible top-level window: title, class, rectangle
//
// One JSON object a line, UTF-8. Exit status 2 when no visible window has the
// title.

#include "window_listing.h"

#include <string>

using namespace gradix::test;

namespace {

BOOL CALLBACK printTopLevel(HWND window, LPARAM) {
    if (IsWindowVisible(window)) {
        printLine("{" + windowFields(window) + ",\"title\":" + jsonString(windowText(window)) +
                  "}");
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 2) {
        EnumWindows(printTopLevel, 0);
        return 0;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr || !IsWindowVisible(window)) {
        return 2;
    }
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    printLine("{" + windowFields(window) + ",\"client\":" + jsonRect(client) +
              ",\"title\":" + jsonString(windowText(window)) + "}");
    for (HWND child : childrenOf(window)) {
        printLine("{" + windowFields(child) + ",\"text\":" + jsonString(windowText(child)) + "}");
    }
    return 0;
}
