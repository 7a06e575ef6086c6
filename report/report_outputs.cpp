// SPDX-License-Identifier: MIT
#include "report/report_outputs.h"

#include "sysinfo/memory_return.h"

#include <chrono>
#include <functional>
#include <utility>

namespace gradix {

ReportOutputs::ReportOutputs(ClipboardOffer offerToClipboard, std::function<void()> savesDone)
    : offerToClipboard_(std::move(offerToClipboard)),
      // A flood of Enters leaves megabytes of freed event queues resident;
      // once the lines stop for a second they go back to the system.
      writer_(std::bind_front(&ReportFile::save, &file_), std::move(savesDone),
              std::chrono::seconds(1), {returnFreedMemory, std::chrono::seconds(1)}) {}

void ReportOutputs::restart(std::string_view header) {
    report_.restart(header);
}

ReportOutputs::Appended ReportOutputs::append(const std::string& path, std::string_view line,
                                              bool toFile, bool toClipboard) {
    report_.append(line, toFile, toClipboard);
    if (toFile || toClipboard)
        writer_.reportGrew();
    Appended appended;
    // The clipboard first: waking the writer, which then writes the whole file,
    // may take the processor from this thread.
    if (toClipboard)
        appended.clipboard = offerToClipboard_(report_.text(ReportCopy::Clipboard));
    if (toFile)
        appended.save = writer_.save(path, report_.text(ReportCopy::File));
    return appended;
}

void ReportOutputs::fillForMeasuring(std::string_view line, int count) {
    for (int i = 0; i < count; ++i)
        report_.append(line, true, true);
}

} // namespace gradix
