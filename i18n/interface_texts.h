// SPDX-License-Identifier: MIT
#pragma once

#include "convert/field_text.h"
#include "i18n/language.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace gradix {

// One complete set of the texts that change with the language, in the order in
// which they are applied. UTF-8, blanks exactly as shown on screen.
struct InterfaceTexts {
    std::string command1Caption; // the other language's name
    std::string windowTitle;
    std::string warning; // Label7
    std::string check1Caption;
    std::string check2Caption;
    std::string check3Caption;
    std::string label3Caption; // English: two lines joined by CR LF
    std::string label5Caption;
    std::string label4ToolTip;
    std::string label6ToolTip;
    std::string fieldToolTip; // Text1 to Text4, all the same
};

const InterfaceTexts& interfaceTexts(Language language);

// The texts of the window as designed, shown until a language is first applied.
// They equal the Russian set but for Label7 (full stop), the tool tips of Label4
// and Label6, and the field tool tip (one more trailing blank).
const InterfaceTexts& designTimeTexts();

// The message boxes' texts, in the current interface language.
// "Значение вне допустимого диапазона" / "The value is out of range".
std::string outOfRangeMessage(Language language);
// The report file could not be written to `path` ("" = no desktop folder was
// found at start-up) for `reason` (the system's words, may be "").
std::string reportNotSavedMessage(Language language, const std::string& path,
                                  const std::string& reason);
// Another running Gradix writes the report file at `path`, so this one keeps
// its lines until it may (told once).
std::string reportWrittenElsewhereMessage(Language language, const std::string& path);
// The program ends while another running Gradix still writes the report file
// at `path`: this one's report was not saved there.
std::string reportLeftUnsavedMessage(Language language, const std::string& path);
std::string clipboardFailedMessage(Language language);
// An address could not be opened by the desktop.
std::string linkFailedMessage(Language language, const std::string& address);

// Why bytes cannot be a field's text: "The text holds a NUL character..." for
// TextFault::Nul, "The text is not valid UTF-8" / "Текст не в кодировке UTF-8"
// otherwise.
std::string notTextMessage(Language language, TextFault fault);

// A value for gradix --from with no digit at all, such as "", "N/A" or "-":
// "The value holds no digit" / "В значении нет ни одной цифры".
std::string noDigitMessage(Language language);

// Accessible names of the four fields: "Celsius"... / "Цельсий"...
std::string scaleName(Language language, int scaleIndex);

// Accessible names of the controls that show no text of their own.
enum class AccessibleName : std::uint8_t {
    Portrait,  // Picture2 of the about window
    Animation, // Image1, the face
    Degrees,   // Label1, the raised "0" of a degree sign
};
std::string accessibleName(Language language, AccessibleName control);

// The first line of both report copies (without its CR LF), naming the contact
// e-mail address.
std::string reportHeader(Language language, std::string_view email);

// The about window's texts, the same in both languages: its caption names the
// contact ICQ number ("ICQ 123456789"); two blanks at each end of the tool tip.
std::string aboutWindowCaption(std::string_view icq);
inline constexpr const char* portraitToolTip = "  Привет с большого бодуна  ";

// Start-up found no report location for this operating system (in Russian,
// before any language is applied).
std::string unknownSystemMessage();

// The application title of message boxes.
inline constexpr const char* applicationTitle = "Gradix";

} // namespace gradix
