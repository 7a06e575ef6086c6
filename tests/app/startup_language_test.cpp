// SPDX-License-Identifier: MIT
// Start-up with every state of the language file, the language button and its
// file, and the texts each language puts on the window.

#include "../support/unprivileged_user.h"
#include "../support/watched_fifo.h"
#include "gradix_version.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdint>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

// Starts the window over prepared language files, folders and environment variables, then checks
// the language shown, the bytes left on disk and the problems logged. The disk and environment
// have to be ready before open(), because start-up reads them; Timer4's tick then puts the chosen
// language on the window. The flag read has two separate effects: in the cases here 1 alone starts
// in English, and the first press of Command1 gives English from 0 alone. A press also tries to
// store the new choice, so checks on what start-up left behind come before it. Tests that start
// several windows clear problems_ wherever they count or inspect it.
class StartupAndLanguage : public WindowTest {
public:
    // An empty optional means the file could not be opened, which covers a missing file and a
    // folder in its place; a file of no bytes gives an empty array instead.
    std::optional<QByteArray> languageBytes() const {
        QFile f(languageFile());
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }
    // Makes the folder first, because several tests delete the whole configuration folder. Opening
    // for writing truncates, so nothing of a longer earlier content remains, and the file is
    // closed on return, before any start-up reads it. A failed ASSERT leaves only this helper, not
    // the calling test.
    void writeLanguageFile(const QByteArray& bytes) const {
        ASSERT_TRUE(QDir().mkpath(configFolder() + QStringLiteral("/gradix")));
        QFile f(languageFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void press() { QTest::mouseClick(controls().Command1, Qt::LeftButton); }
    // Clicks near the left edge at half height, on the indicator instead of the caption. It is a
    // toggle: Check1 starts clear, so one call turns the file report on and a second would turn it
    // off.
    void tickCheck1() {
        WrappingCheckBox* box = controls().Check1;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    }
};

TEST_F(StartupAndLanguage, EveryLanguageFileStateGivesAWorkingStart) {
    struct Row {
        const char* name;
        std::optional<QByteArray> file; // nullopt: no file
        bool folderInItsPlace;
        Language shown;
        Language pressed; // the flag read: a press gives English from 0 alone
        std::optional<QByteArray> afterwards;
        bool problem;
    };
    // Only the missing file is written by start-up; an existing one keeps its exact bytes, even a
    // bare "1" without the spaces and line end. "abc" counts as 0 without complaint, while the
    // empty file and 70000 also fall back to 0 but are logged. 5 and -1 are kept as read: neither
    // is 1, so Russian is shown, and neither is 0, so the first press gives Russian again.
    const Row rows[] = {
        {"missing", std::nullopt, false, Language::Russian, Language::English, " 0 \r\n", false},
        {"zero", " 0 \r\n", false, Language::Russian, Language::English, " 0 \r\n", false},
        {"one", " 1 \r\n", false, Language::English, Language::Russian, " 1 \r\n", false},
        {"bare one", "1", false, Language::English, Language::Russian, "1", false},
        {"letters", "abc", false, Language::Russian, Language::English, "abc", false},
        {"five", "5", false, Language::Russian, Language::Russian, "5", false},
        {"minus one", "-1", false, Language::Russian, Language::Russian, "-1", false},
        {"empty", "", false, Language::Russian, Language::English, "", true},
        {"beyond 16 bits", "70000", false, Language::Russian, Language::English, "70000", true},
        {"a folder", std::nullopt, true, Language::Russian, Language::English, std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs an empty configuration folder, or the file or folder of the row before
        // would still be in place.
        QDir(configFolder()).removeRecursively();
        problems_.clear();
        messages_.clear();
        if (row.file)
            writeLanguageFile(*row.file);
        if (row.folderInItsPlace) {
            ASSERT_TRUE(QDir().mkpath(languageFile()));
        }

        open(); // start-up, show, and the tick of Timer4
        EXPECT_EQ(window_->language(), row.shown);
        EXPECT_EQ(window_->windowTitle(), row.shown == Language::English
                                              ? QStringLiteral("Gradix   ver. " GRADIX_VERSION)
                                              : QStringLiteral("Градикс   ver. " GRADIX_VERSION));
        // Compared before the press below, which writes the file itself.
        EXPECT_EQ(languageBytes(), row.afterwards);
        EXPECT_EQ(!problems_.empty(), row.problem);
        EXPECT_FALSE(controls().Timer4->isActive()); // armed by start-up, stopped by its tick
        // Nor is the report left without a place (that would be told).
        EXPECT_TRUE(messages_.isEmpty());
        // The comparison of bytes cannot tell a folder from nothing at all, as both give nullopt,
        // so the folder is checked for directly.
        if (row.folderInItsPlace) {
            EXPECT_TRUE(QFileInfo(languageFile()).isDir());
        }
        press();
        EXPECT_EQ(window_->language(), row.pressed);
    }
}

// A special file at the language file's place or at user-dirs.dirs neither
// blocks nor exhausts start-up: it is an unreadable file, left as it is.
TEST_F(StartupAndLanguage, ASpecialFileNeitherHangsNorAbortsTheStart) {
    // Three ways to trap a plain read: opening a FIFO waits for a writer, /dev/zero has no end,
    // and the large file ends but exceeds the size accepted.
    enum class Kind : std::uint8_t { Fifo, LinkToZeros, Large };
    struct Row {
        const char* name;
        bool languageFile; // else user-dirs.dirs
        Kind kind;
    };
    const Row rows[] = {
        {"FIFO as the language file", true, Kind::Fifo},
        {"language file linked to /dev/zero", true, Kind::LinkToZeros},
        {"language file over 64 KiB", true, Kind::Large},
        {"FIFO as user-dirs.dirs", false, Kind::Fifo},
        {"user-dirs.dirs linked to /dev/zero", false, Kind::LinkToZeros},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(configFolder()).removeRecursively();
        // Made for each row, since the FIFO, the link and user-dirs.dirs need their folder to
        // exist beforehand.
        ASSERT_TRUE(QDir().mkpath(configFolder() + QStringLiteral("/gradix")));
        problems_.clear();
        const QString place =
            row.languageFile ? languageFile() : configFolder() + QStringLiteral("/user-dirs.dirs");
        const std::string path = place.toStdString();
        std::optional<gradix::testing::WatchedFifo> fifo;
        if (row.kind == Kind::Fifo)
            fifo.emplace(path);
        if (row.kind == Kind::LinkToZeros) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), place));
        }
        // 3 + 65536 = 65539 bytes, just over the limit. The text begins with a valid 1, so a
        // reader that took only the first part would start in English; the Russian expected below
        // shows that the whole file is refused.
        if (row.kind == Kind::Large)
            writeLanguageFile(" 1 " + QByteArray(qsizetype{64} * 1024, ' '));

        open();
        EXPECT_EQ(window_->language(), Language::Russian);
        // The report goes to the desktop folder tried first.
        tickCheck1();
        calculate(Scale::Celsius, QStringLiteral("1"));
        EXPECT_EQ(reportFiles(), QStringList{russianDesktop() + QStringLiteral("/gradix.txt")});
        // The two places differ in what is told. An unreadable language file is logged with its
        // path, while an unreadable user-dirs.dirs is passed over in silence; in those rows the
        // language file is simply missing, so it is created with 0.
        if (row.languageFile) {
            ASSERT_EQ(problems_.size(), 1u);
            EXPECT_NE(problems_.front().find(path), std::string::npos) << problems_.front();
        } else {
            EXPECT_TRUE(problems_.empty());
            EXPECT_EQ(languageBytes(), QByteArray(" 0 \r\n"));
        }
        // Looked at before the press, which tries to save. The size is that of a link's target,
        // and a FIFO and /dev/zero both report 0, so only the large file exceeds 64 KiB.
        const QFileInfo left(place);
        EXPECT_EQ(left.isSymLink(), row.kind == Kind::LinkToZeros);
        EXPECT_EQ(left.size() > qint64{64} * 1024, row.kind == Kind::Large);
        // The flag read was 0: a press gives English. Its save never replaces
        // a FIFO, nor a device through a link (root could replace /dev/zero
        // itself): the choice is only not remembered, and the log says why.
        press();
        EXPECT_EQ(window_->language(), Language::English);
        // The large file is left out because it is a regular file, so this reason for refusing a
        // save does not apply to it.
        if (row.languageFile && row.kind != Kind::Large) {
            ASSERT_EQ(problems_.size(), 2u);
            EXPECT_NE(problems_.back().find("not a regular file"), std::string::npos)
                << problems_.back();
            const QFileInfo after(place);
            EXPECT_EQ(after.isSymLink(), row.kind == Kind::LinkToZeros);
            struct stat node{};
            // stat follows links, so the link's row sees the character device behind it and the
            // FIFO's row the FIFO itself. The S_IFMT mask keeps the file type and drops the
            // permission bits.
            ASSERT_EQ(stat(path.c_str(), &node), 0);
            EXPECT_EQ(node.st_mode & S_IFMT, row.kind == Kind::Fifo ? S_IFIFO : S_IFCHR)
                << "the special file was replaced";
        }
        // The window goes first so that it is done with the report before the file is deleted; the
        // next row must find only a report of its own.
        window_.reset();
        ASSERT_TRUE(QFile::remove(russianDesktop() + QStringLiteral("/gradix.txt")));
    }
}

TEST_F(StartupAndLanguage, AnUnreadableFileIsLeftAloneAndGivesRussian) {
    // Root may read a file whatever its mode says, so the permissions set below would prove
    // nothing without an ordinary user.
    const gradix::testing::UnprivilegedUser user({home_.path().toStdString()});
    // Holds 1 on purpose: had it been read, the window would be English, so Russian shows that the
    // default was used.
    writeLanguageFile(" 1 \r\n");
    ASSERT_TRUE(QFile::setPermissions(languageFile(), QFileDevice::WriteOwner));
    open();
    EXPECT_EQ(window_->language(), Language::Russian);
    EXPECT_FALSE(problems_.empty());
    // Reading is allowed again only so that the test can compare the bytes; the window has already
    // started without them.
    QFile::setPermissions(languageFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(languageBytes(), QByteArray(" 1 \r\n"));
    press(); // the flag read was 0
    EXPECT_EQ(window_->language(), Language::English);
}

// The toggle over a language file at mode 000: the choice is written into a
// file its owner can read again, so the next start comes up in it.
TEST_F(StartupAndLanguage, TheToggleLeavesAFileItsOwnerCanRead) {
    const gradix::testing::UnprivilegedUser user({home_.path().toStdString()});
    writeLanguageFile(" 0 \r\n");
    // An empty set of permissions is mode 000, so even the owner can neither read nor write the
    // file.
    ASSERT_TRUE(QFile::setPermissions(languageFile(), {}));
    open();
    EXPECT_EQ(window_->language(), Language::Russian);
    ASSERT_EQ(problems_.size(), 1u) << "the unreadable file is reported";

    press();
    EXPECT_EQ(window_->language(), Language::English);
    // Still the one problem from start-up: the save itself succeeded and added none.
    EXPECT_EQ(problems_.size(), 1u) << problems_.back();
    EXPECT_TRUE(QFileInfo(languageFile()).isReadable());
    // Qt's ReadUser and WriteUser flags tell what the current user may do and are not mode bits of
    // their own. Masking them out leaves owner, group and others, which must come to 0600.
    EXPECT_EQ(QFile::permissions(languageFile()) &
                  ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(languageBytes(), QByteArray(" 1 \r\n"));

    window_.reset();
    // Cleared so that the empty list expected below speaks for the second start alone.
    problems_.clear();
    open();
    EXPECT_EQ(window_->language(), Language::English);
    EXPECT_TRUE(problems_.empty());
}

// The language file's folder and the configuration base above it are made
// (0700) only where the base's own folder exists; a home folder is never made.
TEST_F(StartupAndLanguage, AMissingHomeFolderIsNeverCreated) {
    struct Row {
        const char* name;
        const char* home;   // below the test's folder
        const char* config; // below the test's folder; nullptr: unset
        bool written;
    };
    // With XDG_CONFIG_HOME unset the base is .config below HOME, so in the first row the folder
    // that should hold it is "gone", which does not exist. The second row names a base below the
    // same missing folder. In the third the base's parent is the test's own folder, which exists,
    // so both "base" and "gradix" inside it may be made.
    const Row rows[] = {
        {"home missing, default base", "gone", nullptr, false},
        {"the base's folder missing", "", "gone/config", false},
        {"only the base missing", "", "base", true},
    };
    // Libraries keep their caches below $HOME/.cache unless told otherwise:
    // fontconfig makes its folder there when the system's font cache is stale
    // and cannot be updated. A cache folder of the test's own keeps what they
    // make apart from what the program makes.
    const QString cache = home_.path() + QStringLiteral("/cache");
    ASSERT_TRUE(QDir().mkpath(cache));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty name gives the test's own folder, which exists.
        const QString home = home_.path() + u'/' + QString::fromUtf8(row.home);
        qputenv("HOME", QFile::encodeName(home));
        if (row.config)
            qputenv("XDG_CONFIG_HOME",
                    QFile::encodeName(home_.path() + u'/' + QString::fromUtf8(row.config)));
        else
            qunsetenv("XDG_CONFIG_HOME");
        problems_.clear();

        open();
        EXPECT_EQ(window_->language(), Language::Russian);
        EXPECT_FALSE(QFileInfo::exists(home_.path() + QStringLiteral("/gone")));
        const QString base = home_.path() + QStringLiteral("/base");
        // The row that creates "base" has to be the last: nothing removes the folder between rows,
        // so a later row expecting no file would find this one.
        EXPECT_EQ(QFileInfo::exists(base + QStringLiteral("/gradix/Setuplog.log")), row.written);
        if (row.written) {
            EXPECT_TRUE(problems_.empty());
            // The mask removes Qt's flags for the current user, leaving exactly 0700 to compare.
            EXPECT_EQ(QFile::permissions(base) &
                          ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                    QFileDevice::ExeUser),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        } else {
            // Start-up tries to create the missing language file with its default and fails, which
            // is the single problem here; the press below adds the second.
            ASSERT_EQ(problems_.size(), 1u);
            EXPECT_NE(problems_.front().find("could not be written"), std::string::npos)
                << problems_.front();
            press(); // the choice cannot be stored either, and says so
            EXPECT_EQ(window_->language(), Language::English);
            EXPECT_EQ(problems_.size(), 2u);
            EXPECT_FALSE(QFileInfo::exists(home_.path() + QStringLiteral("/gone")));
        }
        window_.reset();
    }
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run in it.
    qunsetenv("XDG_CACHE_HOME");
}

TEST_F(StartupAndLanguage, TheButtonTogglesAndRemembers) {
    struct Row {
        const char* name;
        QByteArray start;
        std::vector<std::pair<Language, QByteArray>> presses;
    };
    // The third row shows how an odd flag is put right: the first press from 5 gives Russian and
    // stores 0, and from that 0 the second press gives English and stores 1.
    const Row rows[] = {
        {"from Russian",
         " 0 \r\n",
         {{Language::English, " 1 \r\n"}, {Language::Russian, " 0 \r\n"}}},
        {"from English",
         " 1 \r\n",
         {{Language::Russian, " 0 \r\n"}, {Language::English, " 1 \r\n"}}},
        {"from five", "5", {{Language::Russian, " 0 \r\n"}, {Language::English, " 1 \r\n"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeLanguageFile(row.start);
        open();
        for (const auto& [language, bytes] : row.presses) {
            press();
            EXPECT_EQ(window_->language(), language);
            EXPECT_EQ(languageBytes(), bytes);
        }
    }
}

TEST_F(StartupAndLanguage, TheNextStartComesUpInTheLanguageChosen) {
    open();
    EXPECT_EQ(window_->language(), Language::Russian);
    press();
    // Ends the first window, so the language of the next one can come only from the file.
    window_.reset();
    open();
    EXPECT_EQ(window_->language(), Language::English);
    // The button names the language a press would switch to, not the one in use.
    EXPECT_EQ(controls().Command1->text(), QStringLiteral("Русский"));
}

TEST_F(StartupAndLanguage, SwitchingEmptiesTheFieldsMovesTheCursorAndRestartsTheReport) {
    open();
    calculate(Scale::Celsius, QStringLiteral("100"));
    // Makes sure the clipboard held a line before the switch; otherwise its absence afterwards
    // would prove nothing.
    ASSERT_NE(clipboardText().find("373.15"), std::string::npos);
    press();
    // The cursor's place depends on the new language: Fahrenheit for English, Celsius for Russian,
    // as the last check of this test shows.
    EXPECT_TRUE(controls().field(Scale::Fahrenheit)->hasFocus());
    for (Scale s : allScales)
        EXPECT_EQ(text(s), QString());
    // Both reports start again: the next line follows the English header alone.
    const std::string englishHeader = "Calculations were carried out(spent) Borvin Mestrago's by "
                                      "program ( borvin.mestrago@example.org )\r\n";
    tickCheck1();
    // Without the stamp the expected line does not depend on the time of the run.
    QTest::mouseClick(controls().Check3, Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, controls().Check3->height() / 2)); // no stamp
    calculate(Scale::Fahrenheit, QStringLiteral("32"));
    const std::string line = "32° F =  0° C =  0° R =  273.15° K\r\n";
    EXPECT_EQ(clipboardText(), englishHeader + line);
    QFile file(russianDesktop() + QStringLiteral("/gradix.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file ends with one more line break than the clipboard text, so the two expectations
    // differ by that alone.
    EXPECT_EQ(file.readAll().toStdString(), englishHeader + line + "\r\n");
    press();
    EXPECT_TRUE(controls().field(Scale::Celsius)->hasFocus());
}

TEST_F(StartupAndLanguage, EachLanguagePutsItsTextsOnTheWindow) {
    open();
    // The window starts in Russian, so the first press gives English and the second brings Russian
    // back, which tests both sets of texts as applied by a switch.
    press(); // English
    MainWindow& w = *window_;
    const Form1Controls& c = controls();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gradix   ver. " GRADIX_VERSION));
    EXPECT_EQ(c.Label7->text(), QStringLiteral("Such temperature does not happen basically"));
    EXPECT_EQ(c.Check1->text(), QStringLiteral("Save results in a file \"gradix.txt\""));
    EXPECT_EQ(c.Label3->text(), QStringLiteral("Responses and the offers send\nBorvin Mestrago"));
    EXPECT_EQ(c.Label4->toolTip(), QStringLiteral(" Only without swear words, please :) "));
    EXPECT_EQ(c.Label6->toolTip(), QStringLiteral(" Freesoft for school "));
    for (Scale s : allScales)
        EXPECT_EQ(c.field(s)->toolTip(), QStringLiteral("Print value and press \"Enter\""));
    // Addresses and letters never change.
    EXPECT_EQ(c.Label4->text(), QStringLiteral("borvin.mestrago@example.org"));
    EXPECT_EQ(c.Label2[3]->text(), QStringLiteral("K"));

    press(); // Russian
    // The design-time text ends with a full stop and this one does not, so the check tells the
    // applied Russian text from the one the window was built with.
    EXPECT_EQ(c.Label7->text(),
              QStringLiteral("Температуры ниже ноля по Кельвину не бывает в принципе"));
    EXPECT_EQ(c.Label4->toolTip(), QStringLiteral(" Только без матов, пожалуйста :) "));
    EXPECT_EQ(c.Label6->toolTip(),
              QStringLiteral(" Документация для школ и бесплатные программы для школ "));
    EXPECT_EQ(c.field(Scale::Celsius)->toolTip(),
              QStringLiteral(" Напечатайте значение и нажмите \"Enter\""));
    EXPECT_EQ(c.Command1->text(), QStringLiteral("English"));
}

TEST_F(StartupAndLanguage, AChoiceThatCannotBeStoredStillChangesTheLanguage) {
    open();
    // The configuration folder becomes a plain file: the next write must fail.
    ASSERT_TRUE(QDir(configFolder()).removeRecursively());
    // A plain file where the folder should be makes the write fail for root too, which removing
    // permissions would not do.
    QFile blocker(configFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    press();
    // The language on the window does not wait for a successful save; the failure only adds the
    // problem checked below.
    EXPECT_EQ(window_->language(), Language::English);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_.front().find("Setuplog.log"), std::string::npos) << problems_.front();
}

TEST_F(StartupAndLanguage, TheLanguageTimerAppliesTheLanguageOnceShown) {
    writeLanguageFile(" 1 \r\n");
    open(false);
    // Called by hand to stop between the two halves of a start: load() arms Timer4, and its tick
    // applies the language. The checks up to show() run no event loop, so the tick cannot slip in
    // and the design-time title is still there although the file says English.
    window_->load();
    EXPECT_EQ(window_->windowTitle(),
              QStringLiteral("Градикс   ver. " GRADIX_VERSION)); // design time
    EXPECT_TRUE(controls().Timer4->isActive());
    EXPECT_EQ(controls().Timer4->interval(), 10);
    window_->show();
    // Runs the event loop while it waits, which is what lets the timer fire.
    QTRY_COMPARE(window_->windowTitle(), QStringLiteral("Gradix   ver. " GRADIX_VERSION));
    EXPECT_FALSE(controls().Timer4->isActive());
}

} // namespace
