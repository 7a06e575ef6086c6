// SPDX-License-Identifier: MIT
#include "i18n/interface_texts.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace gradix {
namespace {

// Each text with its name, in the order the window applies them.
std::vector<std::pair<const char*, const std::string*>> fields(const InterfaceTexts& t) {
    // The pointers lead into t, so t must outlive the list. The fixed order lets two sets be
    // compared position by position.
    return {{"command1Caption", &t.command1Caption},
            {"windowTitle", &t.windowTitle},
            {"warning", &t.warning},
            {"check1Caption", &t.check1Caption},
            {"check2Caption", &t.check2Caption},
            {"check3Caption", &t.check3Caption},
            {"label3Caption", &t.label3Caption},
            {"label5Caption", &t.label5Caption},
            {"label4ToolTip", &t.label4ToolTip},
            {"label6ToolTip", &t.label6ToolTip},
            {"fieldToolTip", &t.fieldToolTip}};
}

TEST(InterfaceTexts, EnglishSetVerbatim) {
    const InterfaceTexts& t = interfaceTexts(Language::English);
    EXPECT_EQ(t.command1Caption, "Русский");
    // The version macro must expand to a string literal, since it is joined to the text before it
    // at compile time.
    EXPECT_EQ(t.windowTitle, "Gradix   ver. " GRADIX_PROJECT_VERSION);
    EXPECT_EQ(t.warning, "Such temperature does not happen basically");
    EXPECT_EQ(t.check1Caption, "Save results in a file \"gradix.txt\"");
    EXPECT_EQ(t.check2Caption, "Save results in a Clipboard");
    EXPECT_EQ(t.check3Caption, "Add in the report date and time of each calculation");
    // The English label carries its own line break as CR LF, while the Russian one is a single
    // line without a break.
    EXPECT_EQ(t.label3Caption, "Responses and the offers send\r\nBorvin Mestrago");
    EXPECT_EQ(t.label5Caption, "You will find other my programs on");
    // The blanks at both ends belong to the text, so trimming it would fail here.
    EXPECT_EQ(t.label4ToolTip, " Only without swear words, please :) ");
    EXPECT_EQ(t.label6ToolTip, " Freesoft for school ");
    // The English tip has no blank at either end. The Russian one begins with a blank, and the
    // design-time one has a blank on both sides.
    EXPECT_EQ(t.fieldToolTip, "Print value and press \"Enter\"");
}

TEST(InterfaceTexts, RussianSetVerbatim) {
    const InterfaceTexts& t = interfaceTexts(Language::Russian);
    EXPECT_EQ(t.command1Caption, "English");
    EXPECT_EQ(t.windowTitle, "Градикс   ver. " GRADIX_PROJECT_VERSION);
    // There is no full stop here. The design-time text has one, and that is the whole difference
    // between the two warnings.
    EXPECT_EQ(t.warning, "Температуры ниже ноля по Кельвину не бывает в принципе");
    EXPECT_EQ(t.check1Caption,
              "Записывать результаты вычислений в файле \"gradix.txt\" на \"Рабочем столе\"");
    EXPECT_EQ(t.check2Caption, "Записывать результаты вычислений в Буфер обмена");
    EXPECT_EQ(t.check3Caption, "Добавлять в отчёт дату и время каждого вычисления");
    EXPECT_EQ(t.label3Caption,
              "Отзывы и свои предложения присылайте Местраго Борвину Тальмировичу");
    EXPECT_EQ(t.label5Caption, "Другие мои программы Вы найдёте на");
    EXPECT_EQ(t.label4ToolTip, " Только без матов, пожалуйста :) ");
    EXPECT_EQ(t.label6ToolTip, " Документация для школ и бесплатные программы для школ ");
    EXPECT_EQ(t.fieldToolTip, " Напечатайте значение и нажмите \"Enter\"");
}

// The build hands this test the version of project() in CMakeLists.txt: every
// caption must show it, so that a new version is that one edit.
TEST(InterfaceTexts, CaptionsShowTheProjectVersion) {
    // The three blanks before "ver." are part of the ending, so a change in the spacing fails as
    // well as a different version.
    const std::string ending = std::string("   ver. ") + GRADIX_PROJECT_VERSION;
    const std::pair<const char*, const InterfaceTexts*> sets[] = {
        {"English", &interfaceTexts(Language::English)},
        {"Russian", &interfaceTexts(Language::Russian)},
        {"design time", &designTimeTexts()}};
    for (const auto& [name, texts] : sets) {
        // Testing the end of the title, not just searching in it, also catches anything added
        // after the version.
        EXPECT_TRUE(texts->windowTitle.ends_with(ending))
            << name << ": \"" << texts->windowTitle << "\" does not end in \"" << ending << '"';
    }
}

// The design-time texts are a third set, Russian too, beside the two that a language selects. The
// test first pins the four differing texts, then compares the whole sets, so that a fifth
// difference or a lost one shows up.
TEST(InterfaceTexts, DesignTimeDiffersFromRussianInExactlyFourPlaces) {
    const InterfaceTexts& design = designTimeTexts();
    EXPECT_EQ(design.warning, "Температуры ниже ноля по Кельвину не бывает в принципе.");
    EXPECT_EQ(design.label4ToolTip, " Только без мата !!! ");
    // Only the leading blank is missing compared with the Russian tip; the trailing one is in
    // both.
    EXPECT_EQ(design.label6ToolTip, "Документация для школ и бесплатные программы для школ ");
    // Here the difference is a trailing blank, which the Russian tip lacks.
    EXPECT_EQ(design.fieldToolTip, " Напечатайте значение и нажмите \"Enter\" ");

    // The names must stand in the order of fields(), because comparing vectors depends on order.
    // Counted from zero, they are its entries 2, 8, 9 and 10.
    const std::vector<std::string> expectedDifferent = {"warning", "label4ToolTip", "label6ToolTip",
                                                        "fieldToolTip"};
    std::vector<std::string> different;
    const auto designFields = fields(design);
    const auto russianFields = fields(interfaceTexts(Language::Russian));
    for (std::size_t i = 0; i < designFields.size(); ++i) {
        // The strings themselves are compared. Comparing the pointers would report every entry as
        // different, since they lead into two separate objects.
        if (*designFields[i].second != *russianFields[i].second) {
            // The name is collected instead of failing at once, so a single failure message lists
            // the full set of differences.
            different.emplace_back(designFields[i].first);
        }
    }
    EXPECT_EQ(different, expectedDifferent);
}

TEST(InterfaceTexts, ButtonNamesTheOtherLanguage) {
    EXPECT_EQ(interfaceTexts(Language::English).command1Caption, "Русский");
    EXPECT_EQ(interfaceTexts(Language::Russian).command1Caption, "English");
    // The design-time button reads like the Russian one, so it too offers English.
    EXPECT_EQ(designTimeTexts().command1Caption, "English");
}

TEST(MessageTexts, OutOfRange) {
    EXPECT_EQ(outOfRangeMessage(Language::English), "The value is out of range");
    EXPECT_EQ(outOfRangeMessage(Language::Russian), "Значение вне допустимого диапазона");
}

// The message is built from the path in quotes, a colon and the reason. With an empty reason the
// colon gives way to a full stop.
TEST(MessageTexts, ReportNotSavedNamesPathAndReason) {
    EXPECT_EQ(
        reportNotSavedMessage(Language::English, "/home/u/Desktop/gradix.txt", "Permission denied"),
        "The report could not be saved to \"/home/u/Desktop/gradix.txt\": "
        "Permission denied");
    // The Russian sentence puts the path in angle quotes, while the system's reason is passed on
    // untranslated.
    EXPECT_EQ(reportNotSavedMessage(Language::Russian, "/home/u/Рабочий стол/gradix.txt",
                                    "Permission denied"),
              "Не удалось сохранить отчёт в файл «/home/u/Рабочий стол/gradix.txt»: "
              "Permission denied");
    // Without the system's words the sentence still ends properly.
    EXPECT_EQ(reportNotSavedMessage(Language::English, "/x/gradix.txt", ""),
              "The report could not be saved to \"/x/gradix.txt\".");
}

// An empty path stands for a desktop folder that was not found. That case has a sentence of its
// own and takes precedence over any reason given.
TEST(MessageTexts, ReportNotSavedWithoutPathSaysNoDesktopFolder) {
    for (const Language language : {Language::English, Language::Russian}) {
        SCOPED_TRACE(language == Language::English ? "English" : "Russian");
        // The reason is a marker word that must not turn up in the text.
        const std::string text = reportNotSavedMessage(language, "", "whatever");
        EXPECT_EQ(text.find("whatever"), std::string::npos);
        // Empty quotes, in either language's style, would mean that the ordinary sentence had been
        // used with nothing in the path's place.
        EXPECT_EQ(text.find("\"\""), std::string::npos);
        EXPECT_EQ(text.find("«»"), std::string::npos);
    }
    EXPECT_EQ(reportNotSavedMessage(Language::English, "", ""),
              "No desktop folder was found, so the report cannot be saved.");
    EXPECT_EQ(reportNotSavedMessage(Language::Russian, "", ""),
              "Папка рабочего стола не найдена, поэтому отчёт не может быть сохранён.");
}

TEST(MessageTexts, ClipboardAndLinkFailures) {
    EXPECT_FALSE(clipboardFailedMessage(Language::English).empty());
    // The wording is left open here; the text must be present and must differ between the
    // languages.
    EXPECT_NE(clipboardFailedMessage(Language::English), clipboardFailedMessage(Language::Russian));
    const std::string address = "mailto:someone@example.org";
    for (const Language language : {Language::English, Language::Russian}) {
        SCOPED_TRACE(language == Language::English ? "English" : "Russian");
        // The address must appear in the message whole and unchanged, including its "mailto:"
        // part.
        EXPECT_NE(linkFailedMessage(language, address).find(address), std::string::npos);
    }
}

TEST(MessageTexts, ScaleNamesInFieldOrder) {
    const std::vector<std::string> english = {"Celsius", "Fahrenheit", "Réaumur", "Kelvin"};
    const std::vector<std::string> russian = {"Цельсий", "Фаренгейт", "Реомюр", "Кельвин"};
    // The index counts from zero in the order of the fields, so 0 is Celsius and 3 is Kelvin.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scaleName(Language::English, i), english[static_cast<std::size_t>(i)]);
        EXPECT_EQ(scaleName(Language::Russian, i), russian[static_cast<std::size_t>(i)]);
    }
    // One step outside the range on either side, -1 and 4, gives an empty name instead of reading
    // past the table.
    EXPECT_EQ(scaleName(Language::English, -1), "");
    EXPECT_EQ(scaleName(Language::Russian, 4), "");
}

// The texts beyond the window's captions, one named row per text and language.
TEST(MessageTexts, ReportHeaderAndAccessibleNamesVerbatim) {
    struct Row {
        const char* name;
        // Holding a std::string makes the check below compare characters. With a plain pointer on
        // both sides, EXPECT_EQ would compare addresses.
        std::string text;
        const char* expected;
    };
    // The wording is pinned as it stands, including the blanks inside the brackets of the report
    // header and the double blanks around the portrait's tool tip.
    const Row rows[] = {
        {"English report header", reportHeader(Language::English, "me@example.org"),
         "Calculations were carried out(spent) Borvin Mestrago's by program ( me@example.org )"},
        {"Russian report header", reportHeader(Language::Russian, "me@example.org"),
         "Вычисления были проведены программой Местраго Борвина Тальмировича ( me@example.org )"},
        {"English portrait", accessibleName(Language::English, AccessibleName::Portrait),
         "Portrait"},
        {"Russian portrait", accessibleName(Language::Russian, AccessibleName::Portrait),
         "Портрет"},
        {"English animation", accessibleName(Language::English, AccessibleName::Animation),
         "Animated face"},
        {"Russian animation", accessibleName(Language::Russian, AccessibleName::Animation),
         "Анимированная рожица"},
        {"English degrees", accessibleName(Language::English, AccessibleName::Degrees), "degrees"},
        {"Russian degrees", accessibleName(Language::Russian, AccessibleName::Degrees), "градусов"},
        {"about window caption", aboutWindowCaption("123456789"), "ICQ 123456789"},
        {"portrait tool tip", portraitToolTip, "  Привет с большого бодуна  "},
    };
    // EXPECT lets the remaining rows run after a failure, and the row's name tells which text was
    // wrong.
    for (const Row& row : rows) {
        EXPECT_EQ(row.text, row.expected) << row.name;
    }
}

} // namespace
} // namespace gradix
