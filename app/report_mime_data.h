// SPDX-License-Identifier: MIT
#pragma once

#include "report/running_report.h"

#include <QMimeData>

namespace gradix {

// The clipboard's report as plain UTF-8 text, made only when a program asks for
// it (X11 and Wayland fetch a selection from its owner on request). Until then
// it is a view of the running report, which costs nothing however long the
// report is; each calculation offers a new one, so that the clipboard's owner
// is announced again.
class ReportMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit ReportMimeData(ReportText text);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    ReportText text_;
};

// Empties the system's clipboard and offers it the report as a ReportMimeData;
// false when the platform did not take it (ReportOutputs' clipboard offer).
bool offerReportToClipboard(const ReportText& text);

} // namespace gradix
