// SPDX-License-Identifier: MIT
#pragma once

#include "form/form.h"

#include <QKeyEvent>
#include <optional>

namespace gradix {

// The character code a key press produces, as the classic character notification
// reports it: printable characters, Backspace (8), Enter (13, the keypad's too),
// Escape (27) and Ctrl+letter control codes (1..26). Arrows, Home, End, Delete,
// Tab, modifiers and function keys produce none; nor does a key held with Alt or
// the logo key but not Ctrl (Alt+letter is a menu key there, not a character),
// nor Ctrl with anything but a letter (Ctrl+digit). Ctrl+Alt with a printable
// character is AltGr on some layouts, and counts.
//
// Control codes are taken from key() and the modifiers, printable characters from
// text(): the text of Ctrl+C is "c" under QTest but "\x03" on X11, and Delete
// carries "\x7f" on X11.
std::optional<char16_t> characterCode(const QKeyEvent& event);

// Whether the key carries printable text. A key that does but has no character
// code (Alt+A, Ctrl+1) must type nothing.
bool typesText(const QKeyEvent& event);

} // namespace gradix
