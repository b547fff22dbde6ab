#pragma once

#include "platform/report/ReportOutput.h"

namespace platform::report {

// Printing through the operating system's printers (QPrinter), each page at its own size so
// roll paper gets a page as long as the ticket.
class SystemPrinter {
public:
    static QStringList printerNames();
    static QString defaultPrinterName();
    // One copy; throws ReportError when the printer does not exist or cannot be opened.
    static void print(const PreparedReport& report, const QString& printerName);
};

} // namespace platform::report
