// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace gradix::win {

// What an entry field tells its window.
struct EntryFieldEvents {
    // A key's classic character code, before the key takes its effect (which
    // may be none: Enter and Escape change no text).
    std::function<void(char16_t code)> character;
    // The field took the keyboard focus.
    std::function<void()> focusEntered;
};

// Text1..Text4: a single-line, right-aligned EDIT of any length whose keys
// reach `events` as the classic character codes, and into which no character
// enters that the core leaves out of a field (convert/field_text.h), typed or
// pasted.
HWND createEntryField(HWND parent, int id, const RECT& devicePixels, EntryFieldEvents events);

// Sets the text as the program writes it: Ctrl+Z cannot bring back what was
// there before.
void setFieldText(HWND field, std::wstring_view text);
std::wstring fieldText(HWND field);

// The classic character code of a WM_CHAR (its wParam and lParam): Enter 13
// (Ctrl+Enter and the keypad's too), Backspace 8 (Ctrl+Backspace too),
// Escape 27, Ctrl+letter 1..26, and every character that enters a field as
// itself. Other control characters (Ctrl+[ and the like), line breaks and
// format characters carry none. Alt+letter arrives as WM_SYSCHAR, never here.
std::optional<char16_t> classicCode(WPARAM character, LPARAM keyData);

// What a paste of `text` puts into a field: the characters the core leaves
// out of a field are taken out.
std::wstring cleanedForField(std::wstring_view text);

} // namespace gradix::win
