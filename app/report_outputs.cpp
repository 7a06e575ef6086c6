// SPDX-License-Identifier: MIT
#include "app/report_outputs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace gradix {

namespace {

FileResult saveReport(const std::string& path, std::string_view text) {
    return writeTextFileAtomically(path, {text, reportFileEnd});
}

} // namespace

ReportOutputs::ReportOutputs(std::function<void()> savesDone)
    : writer_(saveReport, std::move(savesDone)) {}

ReportOutputs::ReportOutputs(const ReportCopy& fileReport, ReportCopy clipReport,
                             std::function<void()> savesDone)
    : clipReport_(std::move(clipReport)), clipText_(QString::fromStdString(clipReport_.text())),
      writer_(saveReport, std::move(savesDone)) {
    writer_.startFrom(fileReport.text());
}

void ReportOutputs::restart(std::string_view header) {
    writer_.restart(header);
    clipReport_.restart(header);
    clipText_ = QString::fromStdString(clipReport_.text());
}

std::uint64_t ReportOutputs::appendToFile(const std::string& path, std::string_view line) {
    return writer_.append(path, line);
}

bool ReportOutputs::appendToClipboard(std::string_view line) {
    clipReport_.append(line);
    clipText_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(clipText_);
    // The platform may refuse the text without saying so; reading it back tells.
    return clipboard->text() == clipText_;
}

} // namespace gradix
