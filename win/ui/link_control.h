// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <windows.h>

namespace gradix::win {

// Label4 or Label6: the address in blue on the parent's background, from the
// top-left of the box, in `font` (the caller's; WM_SETFONT replaces it). The
// pointer is the program's hand. Like a label it takes no keyboard focus. A
// click sends WM_COMMAND(MAKEWPARAM(id, STN_CLICKED), link) to the parent.
HWND createLink(HWND parent, int id, const RECT& devicePixels, const std::wstring& text,
                HFONT font);

// The tip shown while the pointer rests on the link; "" shows none.
void setLinkToolTip(HWND link, const std::wstring& text);

// Opens an address (http:// in the browser, mailto: in the mail program).
// False when the system could not.
bool openAddress(const std::string& utf8Address);

} // namespace gradix::win
