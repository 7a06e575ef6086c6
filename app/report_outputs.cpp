// SPDX-License-Identifier: MIT
#include "app/report_outputs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace gradix {

ReportOutputs::ReportOutputs(ReportCopy fileReport, ReportCopy clipReport)
    : fileReport_(std::move(fileReport)), clipReport_(std::move(clipReport)),
      clipText_(QString::fromStdString(clipReport_.text())) {}

void ReportOutputs::restart(std::string_view header) {
    fileReport_.restart(header);
    clipReport_.restart(header);
    clipText_ = QString::fromStdString(clipReport_.text());
}

FileResult ReportOutputs::appendToFile(const std::string& path, std::string_view line) {
    fileReport_.append(line);
    return writeTextFileAtomically(path, {fileReport_.text(), reportFileEnd});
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
