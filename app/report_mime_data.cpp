// SPDX-License-Identifier: MIT
#include "app/report_mime_data.h"

#include "sysinfo/memory_return.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <type_traits>
#include <utility>
#include <vector>

namespace gradix {

namespace {

// Plain text, also named with its encoding: Qt's Wayland clipboard adds the
// second name itself, by making the text at once, unless it is offered.
QString plainText() {
    return QStringLiteral("text/plain");
}

QString utf8Text() {
    return QStringLiteral("text/plain;charset=utf-8");
}

// The texts made for pastes, each also held here until the platform lets go
// of it (an X11 paste of a long text goes out in pieces, over many turns of
// the event loop); then its memory goes back to the system. glibc maps a large
// block of its own only until it has freed one, so from the second paste on a
// report's text would otherwise stay resident in the heap after the paste.
class PastedTexts {
public:
    static PastedTexts& instance() {
        static PastedTexts texts;
        return texts;
    }

    template <typename Text> void hold(const Text& text) {
        if constexpr (std::is_same_v<Text, QString>)
            strings_.push_back(text);
        else
            bytes_.push_back(text);
        if (!timer_) {
            timer_ = new QTimer(QCoreApplication::instance());
            timer_->setInterval(100);
            QObject::connect(timer_, &QTimer::timeout, timer_, [this] { check(); });
        }
        timer_->start();
    }

private:
    void check() {
        // Only this copy left: the platform has sent the text.
        const auto sent = [](const auto& text) {
            return text.isDetached();
        };
        if (std::erase_if(bytes_, sent) + std::erase_if(strings_, sent) > 0)
            returnFreedMemory();
        if (bytes_.empty() && strings_.empty())
            timer_->stop();
    }

    std::vector<QByteArray> bytes_;
    std::vector<QString> strings_;
    QPointer<QTimer> timer_; // goes with the application
};

} // namespace

ReportMimeData::ReportMimeData(ReportText text) : text_(std::move(text)) {}

QStringList ReportMimeData::formats() const {
    return {plainText(), utf8Text()};
}

bool ReportMimeData::hasFormat(const QString& mimeType) const {
    return mimeType == plainText() || mimeType == utf8Text();
}

QVariant ReportMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (!hasFormat(mimeType))
        return {};
    QByteArray bytes(static_cast<qsizetype>(text_.size()), Qt::Uninitialized);
    text_.copyTo(bytes.data());
    if (type.id() == QMetaType::QString) {
        const QString text = QString::fromUtf8(bytes);
        PastedTexts::instance().hold(text);
        return text;
    }
    PastedTexts::instance().hold(bytes);
    return bytes;
}

bool offerReportToClipboard(const ReportText& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new ReportMimeData(text);
    clipboard->setMimeData(data); // the clipboard owns it from here
    // The platform may refuse the data without saying so; while the program
    // owns the clipboard, it answers with this very object.
    return clipboard->mimeData() == data;
}

} // namespace gradix
