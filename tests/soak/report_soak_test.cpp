// SPDX-License-Identifier: MIT
// A long session in one process: every calculation goes through the real window
// with all three report boxes ticked. Afterwards the report file and the
// clipboard hold every line, in order, and memory has grown with the report
// and nothing else.

#include "tests/app/window_fixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool runsUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool runsUnderAddressSanitizer = true;
#else
constexpr bool runsUnderAddressSanitizer = false;
#endif
#else
constexpr bool runsUnderAddressSanitizer = false;
#endif

// The stamp of the fixture's fixed clock (09:05:07 on 3 November 2007).
constexpr std::string_view fixedStamp = "\t( 09:05:07    03.11.2007 )";

// The resident set of this process in KiB, or -1 when it cannot be read.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// How many calculations the session makes: 100,000 unless the environment
// asks for another number (to measure a shorter run).
int calculationCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GRADIX_SOAK_CALCULATIONS", &ok);
    return ok && n > 0 ? n : 100000;
}

// Calculation i types its own number into the fields in turn, C, F, R, K, with
// a decimal comma on every other one, so that every line can be told from its
// neighbours.
Scale fieldOf(int i) {
    return allScales[static_cast<std::size_t>(i % 4)];
}
QString typedText(int i) {
    return QString::number(i) + (i % 2 == 1 ? QStringLiteral(",5") : QString());
}
// The start of its report line: the typed text with the comma turned into a
// point, then the scale's sign.
std::string linePrefix(int i) {
    static constexpr const char* signs[] = {"° C = ", "° F = ", "° R = ", "° K = "};
    return std::to_string(i) + (i % 2 == 1 ? ".5" : "") + signs[i % 4];
}
// The sign that closes it: "° R" after a Kelvin entry, "° K" after all others.
std::string_view closingSign(int i) {
    return fieldOf(i) == Scale::Kelvin ? "° R" : "° K";
}

class ReportSoak : public WindowTest {};

TEST_F(ReportSoak, KeepsEveryLineInOrderInTheFileAndOnTheClipboard) {
    const int count = calculationCount();
    MainWindow& window = open();
    fire(controls().Timer1); // the stamp of the fixed clock
    for (WrappingCheckBox* box : {controls().Check1, controls().Check2, controls().Check3}) {
        if (!box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        ASSERT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    const long before = residentKiB();
    ASSERT_GT(before, 0);

    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        calculate(fieldOf(i), typedText(i));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    const long after = residentKiB();

    // Still alive and still calculating.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QStringLiteral(" | ")).toStdString();

    QFile file(russianDesktop() + QStringLiteral("/gradix.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = file.readAll();
    const std::string clip = QGuiApplication::clipboard()->text().toStdString();

    // Both copies got the same lines, and the file only one more CR LF.
    ASSERT_EQ(fileBytes.size(), static_cast<qsizetype>(clip.size() + 2));
    EXPECT_TRUE(fileBytes.endsWith("\r\n\r\n"));
    EXPECT_EQ(std::string_view(fileBytes.constData(), clip.size()), clip);

    std::size_t pos = clip.find("\r\n");
    ASSERT_NE(pos, std::string::npos);
    EXPECT_TRUE(clip.starts_with("Вычисления были проведены программой"));
    pos += 2;
    int wrong = 0;
    int lines = 0;
    for (; pos < clip.size(); ++lines) {
        const std::size_t end = clip.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos) << "line " << lines << " has no CR LF";
        const std::string_view line(clip.data() + pos, end - pos);
        const std::string prefix = linePrefix(lines);
        const std::string suffix = std::string(closingSign(lines)) + std::string(fixedStamp);
        if (lines >= count || !line.starts_with(prefix) || !line.ends_with(suffix)) {
            if (++wrong <= 5)
                ADD_FAILURE() << "line " << lines << ": " << line;
        }
        pos = end + 2;
    }
    EXPECT_EQ(lines, count);
    EXPECT_EQ(wrong, 0);

    // Memory grows with the report, a few copies of it at most (the two report
    // copies, the clipboard's text and the allocator's slack).
    const long reportKiB = static_cast<long>(fileBytes.size() / 1024) + 1;
    std::printf("%d calculations in %.1f s; report %ld KiB; resident memory %ld KiB before, "
                "%ld KiB after\n",
                count, took.count(), reportKiB, before, after);
    // A sanitizer keeps freed memory in quarantine: the bound would measure it.
    if (runsUnderAddressSanitizer) {
        GTEST_SKIP() << "memory growth is not measured under AddressSanitizer";
    }
    EXPECT_LE(after - before, 8L * reportKiB + 16L * 1024)
        << "report " << reportKiB << " KiB, growth " << after - before << " KiB";
}

} // namespace
