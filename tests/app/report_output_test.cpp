// SPDX-License-Identifier: MIT
// The report stage through the real window: the lines each check box sends to
// the desktop file and to the clipboard, and what the user is told when the
// file cannot be written.

#include "../support/unprivileged_user.h"
#include "sysinfo/file_claim.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

const QByteArray russianHeader =
    "Вычисления были проведены программой Местраго Борвина Тальмировича "
    "( borvin.mestrago@example.org )\r\n";
const QByteArray englishHeader = "Calculations were carried out(spent) Borvin Mestrago's by "
                                 "program ( borvin.mestrago@example.org )\r\n";
const QByteArray stamp = "\t( 09:05:07    03.11.2007 )";

class ReportOutput : public WindowTest {
public:
    QString reportFile() const { return russianDesktop() + QStringLiteral("/gradix.txt"); }
    QByteArray fileBytes() const {
        window_->waitForSaves();
        QFile f(reportFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    QByteArray clipboardBytes() const { return QGuiApplication::clipboard()->text().toUtf8(); }
    void toggle(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    }
};

TEST_F(ReportOutput, StampedLinesReachTheFileAndTheClipboard) {
    open();
    fire(controls().Timer1);
    toggle(controls().Check1);
    ASSERT_TRUE(controls().Check1->isChecked());
    calculate(Scale::Celsius, QStringLiteral("36,6"));
    calculate(Scale::Kelvin, QStringLiteral("0"));
    calculate(Scale::Fahrenheit, QStringLiteral(" 5"));

    const QByteArray lines = "36.6° C =  97.88° F =  29.28° R =  309.75° K" + stamp + "\r\n" +
                             "0° K = -273.15° C = -459.67° F = -218.52° R" + stamp + "\r\n" +
                             " 5° F = -15° C = -12° R =  258.15° K" + stamp + "\r\n";
    EXPECT_EQ(fileBytes(), russianHeader + lines + "\r\n");
    EXPECT_EQ(clipboardBytes(), russianHeader + lines);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

TEST_F(ReportOutput, TheFirstSecondHasNoStampAndAClearedBoxNone) {
    open();
    calculate(Scale::Celsius, QStringLiteral("100")); // before Timer1's first tick
    fire(controls().Timer1);
    toggle(controls().Check3);
    calculate(Scale::Celsius, QStringLiteral("100"));
    const QByteArray line = "100° C =  212° F =  80° R =  373.15° K\r\n";
    EXPECT_EQ(clipboardBytes(), russianHeader + line + line);
}

TEST_F(ReportOutput, EachCopyHasOnlyTheLinesMadeWhileItsBoxWasSet) {
    open();
    toggle(controls().Check3); // no stamps, for shorter expectations
    calculate(Scale::Celsius, QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(reportFile()));
    toggle(controls().Check1); // file on late
    calculate(Scale::Celsius, QStringLiteral("2"));
    toggle(controls().Check2); // clipboard off
    calculate(Scale::Celsius, QStringLiteral("3"));

    const QByteArray one = "1° C =  33.8° F =  0.8° R =  274.15° K\r\n";
    const QByteArray two = "2° C =  35.6° F =  1.6° R =  275.15° K\r\n";
    const QByteArray three = "3° C =  37.4° F =  2.4° R =  276.15° K\r\n";
    EXPECT_EQ(fileBytes(), russianHeader + two + three + "\r\n");
    EXPECT_EQ(clipboardBytes(), russianHeader + one + two);
}

TEST_F(ReportOutput, WithBothBoxesClearNothingIsTouched) {
    open();
    toggle(controls().Check2);
    QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    calculate(Scale::Celsius, QStringLiteral("100"));
    EXPECT_EQ(text(Scale::Fahrenheit), QStringLiteral(" 212"));
    EXPECT_FALSE(QFile::exists(reportFile()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("left alone"));
}

TEST_F(ReportOutput, ALanguageSwitchStartsTheReportAfresh) {
    open();
    toggle(controls().Check3);
    toggle(controls().Check1);
    calculate(Scale::Celsius, QStringLiteral("1"));
    QTest::mouseClick(controls().Command1, Qt::LeftButton);
    calculate(Scale::Fahrenheit, QStringLiteral("32"));
    const QByteArray line = "32° F =  0° C =  0° R =  273.15° K\r\n";
    EXPECT_EQ(fileBytes(), englishHeader + line + "\r\n");
    EXPECT_EQ(clipboardBytes(), englishHeader + line);
}

TEST_F(ReportOutput, AFailedWriteKeepsTheOldFileAndTheLineForNextTime) {
    open();
    toggle(controls().Check3);
    toggle(controls().Check1);
    calculate(Scale::Celsius, QStringLiteral("1"));
    const QByteArray before = fileBytes();

    // A folder where the file should be: the rename cannot replace it.
    ASSERT_TRUE(QFile::remove(reportFile()));
    ASSERT_TRUE(QDir().mkdir(reportFile()));
    calculate(Scale::Celsius, QStringLiteral("2"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("Не удалось сохранить отчёт")))
        << messages_.front().toStdString();
    EXPECT_TRUE(messages_.front().contains(reportFile()));
    EXPECT_EQ(messageIcons_.front(), QMessageBox::Warning);
    // The calculation completed and the clipboard step still ran.
    EXPECT_EQ(text(Scale::Kelvin), QStringLiteral(" 275.15"));
    EXPECT_TRUE(clipboardBytes().endsWith("2° C =  35.6° F =  1.6° R =  275.15° K\r\n"));

    ASSERT_TRUE(QDir().rmdir(reportFile()));
    calculate(Scale::Celsius, QStringLiteral("3"));
    EXPECT_EQ(fileBytes(), before.chopped(2) + "2° C =  35.6° F =  1.6° R =  275.15° K\r\n" +
                               "3° C =  37.4° F =  2.4° R =  276.15° K\r\n\r\n");
    EXPECT_EQ(messages_.size(), 1);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(russianDesktop()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("gradix.txt")});
}

// A report the user made read-only is theirs to keep: each calculation is told
// it could not be saved, and the lines wait until the file may be written.
// Read-only is the file's mode, so root, who could still open it for writing,
// is refused the same; a symbolic link is judged by the file it leads to.
struct ReadOnlyCase {
    const char* name;
    bool asOrdinaryUser;
    bool throughLink;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlyReport : public ReportOutput, public ::testing::WithParamInterface<ReadOnlyCase> {
public:
    // The file the save would replace.
    QString keptFile() const {
        return GetParam().throughLink ? russianDesktop() + QStringLiteral("/kept.txt")
                                      : reportFile();
    }
};

TEST_P(ReadOnlyReport, IsKeptAndTheLinesWait) {
    std::optional<gradix::testing::UnprivilegedUser> user;
    if (GetParam().asOrdinaryUser) {
        user.emplace(std::vector<std::string>{home_.path().toStdString()});
    }
    open();
    toggle(controls().Check3);
    toggle(controls().Check1);
    calculate(Scale::Celsius, QStringLiteral("1"));
    const QByteArray before = fileBytes();
    if (GetParam().throughLink) {
        ASSERT_TRUE(QFile::rename(reportFile(), keptFile()));
        ASSERT_TRUE(QFile::link(QStringLiteral("kept.txt"), reportFile()));
    }
    const QStringList entries =
        QDir(russianDesktop()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QFileDevice::Permissions readOnly =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(keptFile(), readOnly));

    calculate(Scale::Celsius, QStringLiteral("2"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), QStringLiteral("Не удалось сохранить отчёт в файл «") +
                                     reportFile() + QStringLiteral("»: ") +
                                     QString::fromUtf8(std::strerror(EACCES)));
    EXPECT_EQ(messageIcons_.front(), QMessageBox::Warning);
    EXPECT_EQ(fileBytes(), before);
    const QFileDevice::Permissions modeBits = ~QFileDevice::Permissions(
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(QFile::permissions(keptFile()) & modeBits, readOnly);
    EXPECT_EQ(QFileInfo(reportFile()).isSymLink(), GetParam().throughLink);

    ASSERT_TRUE(
        QFile::setPermissions(keptFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    calculate(Scale::Celsius, QStringLiteral("3"));
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(fileBytes(), before.chopped(2) + "2° C =  35.6° F =  1.6° R =  275.15° K\r\n" +
                               "3° C =  37.4° F =  2.4° R =  276.15° K\r\n\r\n");
    EXPECT_EQ(QFileInfo(reportFile()).isSymLink(), GetParam().throughLink);
    EXPECT_EQ(QDir(russianDesktop()).entryList(QDir::Files | QDir::Hidden | QDir::System), entries);
}

INSTANTIATE_TEST_SUITE_P(ReportOutput, ReadOnlyReport,
                         ::testing::Values(ReadOnlyCase{"AsTheSuitesUser", false, false},
                                           ReadOnlyCase{"AsTheSuitesUserThroughALink", false, true},
                                           ReadOnlyCase{"AsAnOrdinaryUser", true, false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ReportOutput, WithoutADesktopFolderTheUserIsToldTwice) {
    ASSERT_TRUE(QDir(russianDesktop()).removeRecursively());
    open();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), QStringLiteral("Я не смогла определить тип операционной системы"));
    EXPECT_EQ(messageIcons_.front(), QMessageBox::NoIcon);

    toggle(controls().Check1);
    toggle(controls().Check3);
    calculate(Scale::Celsius, QStringLiteral("100"));
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(
        messages_.back(),
        QStringLiteral("Папка рабочего стола не найдена, поэтому отчёт не может быть сохранён."));
    // The calculation and the clipboard step went on.
    EXPECT_EQ(text(Scale::Fahrenheit), QStringLiteral(" 212"));
    EXPECT_EQ(clipboardBytes(), russianHeader + "100° C =  212° F =  80° R =  373.15° K\r\n");
    EXPECT_TRUE(reportFiles().isEmpty()) << reportFiles().join(u' ').toStdString();
}

TEST_F(ReportOutput, AnEnglishDesktopIsUsedWhenThereIsNoRussianOne) {
    ASSERT_TRUE(QDir(russianDesktop()).removeRecursively());
    ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("Desktop")));
    open();
    EXPECT_TRUE(messages_.isEmpty());
    toggle(controls().Check1);
    calculate(Scale::Celsius, QStringLiteral("100"));
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(reportFiles(), QStringList{home_.path() + QStringLiteral("/Desktop/gradix.txt")});
}

} // namespace

// The results are on the screen before the outputs begin: the clipboard waits
// on the display server and the save wakes a thread that may take the
// processor, so a person would otherwise see the fields fill in late.
TEST_F(ReportOutput, TheResultsArePaintedBeforeTheClipboardIsTaken) {
    open();
    toggle(controls().Check1);
    const auto kelvinOnScreen = [this] {
        const QImage screen = window_->screen()->grabWindow(window_->winId()).toImage();
        return screen.copy(controls().field(Scale::Kelvin)->geometry());
    };
    QImage atClipboard;
    const QMetaObject::Connection watching =
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] {
            if (atClipboard.isNull())
                atClipboard = kelvinOnScreen(); // what the screen shows, unpainted changes left
        });
    calculate(Scale::Celsius, QStringLiteral("36.6"));
    QObject::disconnect(watching);
    QApplication::processEvents();
    ASSERT_EQ(controls().field(Scale::Kelvin)->text(), QStringLiteral(" 309.75"));
    ASSERT_FALSE(atClipboard.isNull());
    EXPECT_EQ(atClipboard, kelvinOnScreen());
}

// A save still running when the window closes is waited for, and a failure is
// told as after any calculation; when the program ends without a close (SIGTERM,
// its display gone) there is no window to tell it in, so it goes to standard
// error. Either way the user learns that the newest lines are not in the file.
TEST_F(ReportOutput, ASaveThatFailsAsTheProgramEndsIsStillTold) {
    for (const bool closed : {true, false}) {
        messages_.clear();
        problems_.clear();
        open();
        toggle(controls().Check1);
        // A folder where the file should be: the rename cannot replace it.
        ASSERT_TRUE(QDir().mkpath(reportFile()));
        clickInto(controls().field(Scale::Celsius));
        type(controls().field(Scale::Celsius), QStringLiteral("2"));
        QTest::keyClick(controls().field(Scale::Celsius), Qt::Key_Return); // not waited for
        if (closed) {
            window_->close();
            ASSERT_EQ(messages_.size(), 1);
            EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("Не удалось сохранить отчёт")))
                << messages_.front().toStdString();
        } else {
            window_.reset();
            ASSERT_EQ(problems_.size(), 1U);
            EXPECT_TRUE(problems_.front().starts_with("Не удалось сохранить отчёт"))
                << problems_.front();
            EXPECT_TRUE(messages_.isEmpty());
        }
        window_.reset();
        ASSERT_TRUE(QDir().rmdir(reportFile()));
    }
}

// Another running Gradix writes the report file (it holds the claim on its
// folder): this window tells that once, keeps its lines and, as soon as the
// other one ends, saves them, all of them, without another calculation.
TEST_F(ReportOutput, AnotherWindowWritingTheFileIsToldOnceAndTheLinesWait) {
    open();
    toggle(controls().Check1);
    const QByteArray othersReport = "the other window's report\r\n\r\n";
    {
        QFile f(reportFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(othersReport);
    }
    std::optional<FileClaim> other(std::in_place);
    ASSERT_TRUE(other->claim(reportFile().toStdString()));
    calculate(Scale::Celsius, QStringLiteral("1"));
    calculate(Scale::Celsius, QStringLiteral("2"));
    EXPECT_EQ(fileBytes(), othersReport);
    ASSERT_EQ(messages_.size(), 1) << messages_.join(u'|').toStdString();
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("Отчёт в файл «") + reportFile() +
                                             QStringLiteral("» уже записывает другое окно")))
        << messages_.front().toStdString();
    EXPECT_TRUE(clipboardBytes().endsWith("2° C =  35.6° F =  1.6° R =  275.15° K\r\n"));

    other.reset();
    const QByteArray mine = russianHeader + "1° C =  33.8° F =  0.8° R =  274.15° K\r\n" +
                            "2° C =  35.6° F =  1.6° R =  275.15° K\r\n\r\n";
    const QDeadlineTimer deadline(10000);
    while (fileBytes() != mine && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_EQ(fileBytes(), mine);
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_TRUE(problems_.empty());
}

// Ending while the other window still writes the file: the close says that this
// window's report was not saved, and so does an end without a close (SIGTERM),
// on standard error; the other window's file is left as it is.
TEST_F(ReportOutput, EndingWhileAnotherWindowWritesTheFileSaysTheReportWasNotSaved) {
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "ended without a close");
        messages_.clear();
        problems_.clear();
        open();
        toggle(controls().Check1);
        FileClaim other;
        ASSERT_TRUE(other.claim(reportFile().toStdString()));
        calculate(Scale::Celsius, QStringLiteral("1"));
        window_->waitForSaves();
        ASSERT_EQ(messages_.size(), 1);
        if (closed) {
            window_->close();
            ASSERT_EQ(messages_.size(), 2);
            EXPECT_EQ(messages_.back(), QStringLiteral("Отчёт этого окна не сохранён: файл «") +
                                            reportFile() +
                                            QStringLiteral("» всё ещё записывает другое окно "
                                                           "Градикса."));
        }
        window_.reset();
        ASSERT_EQ(problems_.size(), 1U);
        EXPECT_TRUE(problems_.front().starts_with("Отчёт этого окна не сохранён"))
            << problems_.front();
        EXPECT_FALSE(QFile::exists(reportFile()));
    }
}

// A crash of the last owner between the link and the rename leaves a complete
// report under the save's hidden name. The next start removes it when no
// running window owns the file, however young it is; while one does, it is
// that window's save in progress and stays.
TEST_F(ReportOutput, StartUpRemovesWhatACrashedSaveLeftUnlessTheFileIsOwned) {
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "another window owns the file" : "no window owns the file");
        const QString leftover = russianDesktop() + QStringLiteral("/.gradix.txt.k3x9q2");
        {
            QFile f(leftover);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(russianHeader + "1° C =  33.8° F =  0.8° R =  274.15° K\r\n\r\n");
        }
        std::optional<FileClaim> other;
        if (owned) {
            other.emplace();
            ASSERT_TRUE(other->claim(reportFile().toStdString()));
        }
        open();
        EXPECT_EQ(QFile::exists(leftover), owned);
        window_.reset();
        QFile::remove(leftover);
    }
}
