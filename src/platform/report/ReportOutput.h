#pragma once

#include "platform/report/ReportRenderer.h"

#include <QStringList>

namespace platform::report {

// Where prepared reports go: a printer and the on-screen preview. The program installs the
// system printer and its preview window; tests install a double that records what was sent.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Prints one copy on the named printer (empty: the system's default printer).
    virtual void print(const PreparedReport& report, const QString& printerName) = 0;
    // Shows the report and returns when the viewer is closed.
    virtual void preview(const PreparedReport& report) = 0;
    // The printers a user may choose from.
    virtual QStringList printerNames() const = 0;
};

// The output in force; until one is installed every use throws ReportError.
ReportOutput& reportOutput();
// Installs `output` (not owned) and gives back the previous one.
ReportOutput* setReportOutput(ReportOutput* output);

} // namespace platform::report
