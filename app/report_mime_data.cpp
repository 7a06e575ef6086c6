// SPDX-License-Identifier: MIT
#include "app/report_mime_data.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <utility>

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
    if (type.id() == QMetaType::QString)
        return QString::fromUtf8(bytes);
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
