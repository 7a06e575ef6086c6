// SPDX-License-Identifier: MIT
#include "app/report_outputs.h"

#include "app/report_mime_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <utility>

namespace gradix {

ReportOutputs::ReportOutputs(std::function<void()> savesDone)
    : writer_(std::bind_front(&ReportFile::save, &file_), std::move(savesDone)) {}

void ReportOutputs::restart(std::string_view header) {
    report_.restart(header);
}

ReportOutputs::Appended ReportOutputs::append(const std::string& path, std::string_view line,
                                              bool toFile, bool toClipboard) {
    report_.append(line, toFile, toClipboard);
    Appended appended;
    // The clipboard first: waking the writer, which then writes the whole file,
    // may take the processor from this thread.
    if (toClipboard)
        appended.clipboard = offerToClipboard();
    if (toFile)
        appended.save = writer_.save(path, report_.text(ReportCopy::File));
    return appended;
}

void ReportOutputs::fillForMeasuring(std::string_view line, int count) {
    for (int i = 0; i < count; ++i)
        report_.append(line, true, true);
}

bool ReportOutputs::offerToClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new ReportMimeData(report_.text(ReportCopy::Clipboard));
    clipboard->setMimeData(data); // the clipboard owns it from here
    // The platform may refuse the data without saying so; while the program
    // owns the clipboard, it answers with this very object.
    return clipboard->mimeData() == data;
}

} // namespace gradix
