// SPDX-License-Identifier: MIT
#include "i18n/interface_texts.h"

#include "gradix_version.h"

#include <array>

namespace gradix {

namespace {

// The texts put on the window, one table per language, in the order of application.
// Blanks at the ends and the double-quote characters are part of the texts.

const InterfaceTexts englishTexts{
    .command1Caption = "Русский",
    .windowTitle = "Gradix   ver. " GRADIX_VERSION,
    .warning = "Such temperature does not happen basically",
    .check1Caption = "Save results in a file \"gradix.txt\"",
    .check2Caption = "Save results in a Clipboard",
    .check3Caption = "Add in the report date and time of each calculation",
    .label3Caption = "Responses and the offers send\r\nBorvin Mestrago",
    .label5Caption = "You will find other my programs on",
    .label4ToolTip = " Only without swear words, please :) ",
    .label6ToolTip = " Freesoft for school ",
    .fieldToolTip = "Print value and press \"Enter\"",
};

// Has to stay above designTexts, which copies it while being initialised: objects in one source
// file are initialised in order of definition, so the other way round the copy would read a set
// not yet built.
const InterfaceTexts russianTexts{
    .command1Caption = "English",
    .windowTitle = "Градикс   ver. " GRADIX_VERSION,
    .warning = "Температуры ниже ноля по Кельвину не бывает в принципе",
    .check1Caption = "Записывать результаты вычислений в файле \"gradix.txt\" на \"Рабочем столе\"",
    .check2Caption = "Записывать результаты вычислений в Буфер обмена",
    .check3Caption = "Добавлять в отчёт дату и время каждого вычисления",
    .label3Caption = "Отзывы и свои предложения присылайте Местраго Борвину Тальмировичу",
    .label5Caption = "Другие мои программы Вы найдёте на",
    .label4ToolTip = " Только без матов, пожалуйста :) ",
    .label6ToolTip = " Документация для школ и бесплатные программы для школ ",
    .fieldToolTip = " Напечатайте значение и нажмите \"Enter\"",
};

// The window as laid out, shown until a language is first applied: the Russian
// set but for the warning's full stop and three tool tips.
const InterfaceTexts designTexts = [] {
    // A full copy, so the four assignments below change the design set alone and russianTexts
    // keeps its own wording. A text added to InterfaceTexts carries over from the Russian set
    // without a change here.
    InterfaceTexts t = russianTexts;
    t.warning = "Температуры ниже ноля по Кельвину не бывает в принципе.";
    t.label4ToolTip = " Только без мата !!! ";
    t.label6ToolTip = "Документация для школ и бесплатные программы для школ ";
    t.fieldToolTip = " Напечатайте значение и нажмите \"Enter\" ";
    return t;
}();

// Message texts. A message that names a path or an address is the text before it,
// the name, and the text after it.
struct MessageTexts {
    // The members are bare pointers to string literals, which last as long as the program, so
    // nothing here owns or frees memory. Each must be set in both tables: one left out of an
    // initialiser would be null, and building a std::string from null is undefined.
    const char* outOfRange;
    // The opening quote mark ends the "before" text and the closing one starts the "after" text,
    // so each language brings its own marks and the functions below only put the name between
    // them.
    const char* reportNotSavedBefore;
    const char* reportNotSavedAfter;
    const char* noDesktopFolder;
    const char* clipboardFailed;
    const char* writtenElsewhereBefore; // the report file's path follows
    const char* writtenElsewhereAfter;
    const char* leftUnsavedBefore;
    const char* leftUnsavedAfter;
    const char* linkFailedBefore;
    const char* linkFailedAfter;
    const char* nulInText;
    const char* notUtf8;
    const char* noDigit;
    // Indexed by scaleName(), so both languages must keep this order. The array's size is also the
    // upper bound that function checks against.
    std::array<const char*, 4> scaleNames;      // C, F, R, K
    // Ends in an open bracket and a blank; reportHeader() adds the matching blank and closing
    // bracket after the address.
    const char* reportHeaderBefore;             // the contact e-mail address follows
    // Indexed by the enumerator's number: Portrait is 0, Animation 1 and Degrees 2. A new
    // enumerator needs a larger array and an entry at the same position in both tables.
    std::array<const char*, 3> accessibleNames; // in the order of AccessibleName
};

// Designated initialisers must follow the order in which MessageTexts declares its members, so
// moving a member there means moving it in both tables.
const MessageTexts englishMessages{
    .outOfRange = "The value is out of range",
    .reportNotSavedBefore = "The report could not be saved to \"",
    .reportNotSavedAfter = "\"",
    .noDesktopFolder = "No desktop folder was found, so the report cannot be saved.",
    .clipboardFailed = "The report could not be put on the clipboard.",
    .writtenElsewhereBefore = "Another Gradix window is writing the report to \"",
    .writtenElsewhereAfter = "\". This window keeps its lines and saves them there once that "
                             "window is closed.",
    .leftUnsavedBefore = "The report of this window was not saved: another Gradix window is "
                         "still writing \"",
    .leftUnsavedAfter = "\".",
    .linkFailedBefore = "The address \"",
    .linkFailedAfter = "\" could not be opened.",
    .nulInText = "The text holds a NUL character: it is not UTF-8 text",
    .notUtf8 = "The text is not valid UTF-8",
    .noDigit = "The value holds no digit",
    .scaleNames = {"Celsius", "Fahrenheit", "Réaumur", "Kelvin"},
    .reportHeaderBefore = "Calculations were carried out(spent) Borvin Mestrago's by program ( ",
    .accessibleNames = {"Portrait", "Animated face", "degrees"},
};

// The path stands in the middle of the Russian sentences too, but the words around it differ from
// the English ones. The split therefore belongs to each table and not to the functions that join
// the parts.
const MessageTexts russianMessages{
    .outOfRange = "Значение вне допустимого диапазона",
    .reportNotSavedBefore = "Не удалось сохранить отчёт в файл «",
    .reportNotSavedAfter = "»",
    .noDesktopFolder = "Папка рабочего стола не найдена, поэтому отчёт не может быть сохранён.",
    .clipboardFailed = "Не удалось поместить отчёт в буфер обмена.",
    .writtenElsewhereBefore = "Отчёт в файл «",
    .writtenElsewhereAfter = "» уже записывает другое окно Градикса. Это окно сохранит свои "
                             "строки, когда то окно будет закрыто.",
    .leftUnsavedBefore = "Отчёт этого окна не сохранён: файл «",
    .leftUnsavedAfter = "» всё ещё записывает другое окно Градикса.",
    .linkFailedBefore = "Не удалось открыть адрес «",
    .linkFailedAfter = "».",
    .nulInText = "В тексте есть символ NUL: это не текст в UTF-8",
    .notUtf8 = "Текст не в кодировке UTF-8",
    .noDigit = "В значении нет ни одной цифры",
    .scaleNames = {"Цельсий", "Фаренгейт", "Реомюр", "Кельвин"},
    .reportHeaderBefore = "Вычисления были проведены программой Местраго Борвина Тальмировича ( ",
    .accessibleNames = {"Портрет", "Анимированная рожица", "градусов"},
};

// The one place where the message functions choose a table. Russian is the fallback for whatever
// is not English, the same default as languageOf() has for a flag other than 1.
const MessageTexts& messages(Language language) {
    return language == Language::English ? englishMessages : russianMessages;
}

} // namespace

// Returns a reference to a constant that lives until the program ends, so a call copies no strings
// and the caller may keep the reference.
const InterfaceTexts& interfaceTexts(Language language) {
    return language == Language::English ? englishTexts : russianTexts;
}

const InterfaceTexts& designTimeTexts() {
    return designTexts;
}

std::string outOfRangeMessage(Language language) {
    return messages(language).outOfRange;
}

std::string unknownSystemMessage() {
    return "Я не смогла определить тип операционной системы";
}

// Three outcomes: no path gives the desktop folder sentence, and a path gives the file's name
// followed either by the reason or by a full stop.
std::string reportNotSavedMessage(Language language, const std::string& path,
                                  const std::string& reason) {
    const MessageTexts& m = messages(language);
    // Tested first, because without a path there is no name to quote. `reason` is not used in this
    // case.
    if (path.empty()) {
        return m.noDesktopFolder;
    }
    // `path` being a std::string is what makes this a string concatenation; two of the table's
    // pointers could not be added to each other.
    std::string text = m.reportNotSavedBefore + path + m.reportNotSavedAfter;
    // The "after" text holds only the closing quote mark, so that either ending fits. With the
    // reason "Permission denied" the English text ends in `": Permission denied`, with no full
    // stop added; with an empty reason it ends in `".`.
    if (reason.empty()) {
        text += '.';
    } else {
        text += ": " + reason;
    }
    return text;
}

// The path is inserted as given, with no check for an empty one, unlike in
// reportNotSavedMessage(): an empty path would leave an empty pair of quote marks.
std::string reportWrittenElsewhereMessage(Language language, const std::string& path) {
    const MessageTexts& m = messages(language);
    return m.writtenElsewhereBefore + path + m.writtenElsewhereAfter;
}

std::string reportLeftUnsavedMessage(Language language, const std::string& path) {
    const MessageTexts& m = messages(language);
    return m.leftUnsavedBefore + path + m.leftUnsavedAfter;
}

std::string clipboardFailedMessage(Language language) {
    return messages(language).clipboardFailed;
}

std::string linkFailedMessage(Language language, const std::string& address) {
    const MessageTexts& m = messages(language);
    return m.linkFailedBefore + address + m.linkFailedAfter;
}

// Only Nul is told apart. Any other value, TextFault::None included, gives the UTF-8 message, so
// call this only once a fault has been found.
std::string notTextMessage(Language language, TextFault fault) {
    const MessageTexts& m = messages(language);
    return fault == TextFault::Nul ? m.nulInText : m.notUtf8;
}

std::string noDigitMessage(Language language) {
    return messages(language).noDigit;
}

std::string scaleName(Language language, int scaleIndex) {
    const auto& names = messages(language).scaleNames;
    // The size is cast to int so that both sides of the comparison are signed. Indexes 0 to 3
    // pass; -1 and 4 give an empty string and never reach the array.
    if (scaleIndex < 0 || scaleIndex >= static_cast<int>(names.size())) {
        return {};
    }
    return names[static_cast<std::size_t>(scaleIndex)];
}

// The address is appended with += because std::string takes a string_view that way, while
// operator+ between the two is missing before C++26. For an address x the line ends in "( x )".
std::string reportHeader(Language language, std::string_view email) {
    std::string header = messages(language).reportHeaderBefore;
    header += email;
    header += " )";
    return header;
}

// The enumerator's number is used as the index without a range check, so only the declared values
// of AccessibleName may be passed.
std::string accessibleName(Language language, AccessibleName control) {
    return messages(language).accessibleNames[static_cast<std::size_t>(control)];
}

std::string aboutWindowCaption(std::string_view icq) {
    std::string caption = "ICQ ";
    caption += icq;
    return caption;
}

} // namespace gradix
