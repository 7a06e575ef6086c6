// SPDX-License-Identifier: MIT
#include "win/entry_field.h"

#include "convert/field_text.h"
#include "win/ui/wide_text.h"

#include <commctrl.h>
#include <memory>
#include <utility>

namespace gradix::win {

namespace {

constexpr UINT_PTR subclassId = 1;

// The key that made a character, from the scan code in its key data.
UINT virtualKeyOf(LPARAM keyData) {
    const auto scanCode = static_cast<UINT>((keyData >> 16) & 0xFF);
    return MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK);
}

// Control codes the EDIT acts on: Ctrl+A (select all), Backspace, and Ctrl+C,
// Ctrl+V, Ctrl+X, Ctrl+Z. The others would beep (Enter, Escape) or, in some
// versions, insert themselves as a box (Ctrl+Backspace's DEL).
bool editActsOn(char16_t code) {
    return code == 1 || code == 3 || code == 8 || code == 22 || code == 24 || code == 26;
}

std::wstring clipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The text ends at its NUL, and never past the memory it lies in.
            const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < limit && units[length] != L'\0')
                ++length;
            text.assign(units, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

LRESULT CALLBACK fieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    auto* events = reinterpret_cast<EntryFieldEvents*>(data);
    switch (message) {
    case WM_CHAR: {
        const std::optional<char16_t> code = classicCode(wParam, lParam);
        if (code && events->character)
            events->character(*code);
        if (!code)
            return 0;
        if (*code < 0x20 && !editActsOn(*code))
            return 0;
        // Ctrl+Backspace's DEL goes on as the Backspace it stands for.
        return DefSubclassProc(field, message, *code == 8 ? 8 : wParam, lParam);
    }
    case WM_PASTE: {
        const std::wstring kept = cleanedForField(clipboardText(field));
        SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
        return 0;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        if (events->focusEntered)
            events->focusEntered();
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, fieldProc, subclassId);
        delete events;
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

} // namespace

HWND createEntryField(HWND parent, int id, const RECT& r, EntryFieldEvents events) {
    HWND field = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (field == nullptr)
        return nullptr;
    // No length limit (an EDIT stops at 32767 characters by default).
    SendMessageW(field, EM_SETLIMITTEXT, 0, 0);
    auto owned = std::make_unique<EntryFieldEvents>(std::move(events));
    if (SetWindowSubclass(field, fieldProc, subclassId, reinterpret_cast<DWORD_PTR>(owned.get())))
        owned.release(); // freed at WM_NCDESTROY
    return field;
}

void setFieldText(HWND field, std::wstring_view text) {
    const std::wstring copy(text);
    SetWindowTextW(field, copy.c_str());
    SendMessageW(field, EM_EMPTYUNDOBUFFER, 0, 0);
    // The caret after the text, where typing goes on.
    const auto end = static_cast<WPARAM>(copy.size());
    SendMessageW(field, EM_SETSEL, end, static_cast<LPARAM>(end));
}

std::wstring fieldText(HWND field) {
    const int length = GetWindowTextLengthW(field);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(field, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::optional<char16_t> classicCode(WPARAM character, LPARAM keyData) {
    const auto c = static_cast<char16_t>(character);
    switch (virtualKeyOf(keyData)) {
    case VK_RETURN:
        return char16_t{13};
    case VK_BACK:
        return char16_t{8};
    case VK_ESCAPE:
        return char16_t{27};
    default:
        break;
    }
    // Ctrl+letter; Ctrl+H, Ctrl+I, Ctrl+J and Ctrl+M too, which a key of their
    // own (Backspace, Tab, Enter) did not make.
    if (c >= 1 && c <= 26)
        return c;
    // A surrogate half stands for the character it begins or ends.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    if (leftOutOfField(c))
        return std::nullopt;
    return c;
}

std::wstring cleanedForField(std::wstring_view text) {
    std::string kept;
    if (toFieldText(utf8(text), kept) != TextFault::None)
        return {};
    return wide(kept);
}

} // namespace gradix::win
